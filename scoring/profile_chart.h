// The profile as a text bar chart with the line of the eight profile codes.
#pragma once

#include <array>
#include <string>

#include "common/factors.h"
#include "formats/text_writer.h"
#include "scoring/profile.h"

using ProfileCodeSet = std::array<std::string, FactorCount>;

ProfileCodeSet ProfileCodesOf(const Profile& profile);
// The chart's bytes, every line ended by CR LF, the empty line after it included.
std::string ProfileChartText(const Profile& profile);
// Writes the chart to the report and makes its codes the current ProfileCodes.
void WriteProfileChart(TextWriter& report, Profile profile);
