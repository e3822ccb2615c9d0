// The series analysis as one JSON object, for research scripts.
#pragma once

#include <string>
#include <string_view>

#include "method/series_analysis.h"

// The object with its keys in English; surname in UTF-8. Ends with a line end.
std::string SeriesAnalysisJson(const SeriesAnalysis& analysis, std::string_view surname);
