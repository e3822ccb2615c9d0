// The profile as a text bar chart with the line of the eight profile codes.
#pragma once

#include <array>
#include <string>

#include "common/factors.h"
#include "method/profile.h"

using ProfileCodeSet = std::array<std::string, FactorCount>;

ProfileCodeSet ProfileCodesOf(const Profile& profile);
// The codes as the chart's label line gives them: four pairs, two spaces between pairs.
std::string ProfileCodeLine(const ProfileCodeSet& codes);
// The chart's bytes, every line ended by CR LF, the empty line after it included.
std::string ProfileChartText(const Profile& profile);
// Appends the chart to the report; the codes on its label line.
ProfileCodeSet WriteProfileChart(std::string& report, const Profile& profile);
