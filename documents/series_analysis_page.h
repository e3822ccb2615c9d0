// The sheet's "Анализ серии" pages: the tension table, the measures with their legends, the
// sign frequencies and, with the comparative round, the background's concordance.
#pragma once

#include <functional>
#include <string>

#include "documents/canvas.h"
#include "method/series_analysis.h"

struct AnalysisPageOptions {
    // The subject's surname, UTF-8.
    std::string surname;
    bool comparative = false;
};

// Draws the footer of the page'th analysis page (from 1), before the page ends.
using AnalysisFooter = std::function<void(Canvas& canvas, int page)>;

// Draws the pages on the canvas (A4 landscape) and gives how many it took; on a measuring
// canvas it only counts them.
int DrawSeriesAnalysisPages(Canvas& canvas, const SeriesAnalysis& analysis,
                            const AnalysisPageOptions& options, const AnalysisFooter& footer);
