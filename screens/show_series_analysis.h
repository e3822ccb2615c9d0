// Key 3 of the formula window: the series analysis of the selected subject, in the viewer.
#pragma once

#include <cstdint>

#include "database/base_file.h"

inline constexpr const char* AnalysisFileName = "tav.ana";

// Gathers every live record (0..last) of base of record cursor's subject, writes the analysis as
// "tav.ana" (replacing an old one), shows it in the text viewer and prints it on "1".
// The current examination and its files stay as they are. Failures are shown with their code.
void ViewSeriesAnalysis(BaseFile& base, int16_t cursor, int16_t last);
