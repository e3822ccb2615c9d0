// The series analysis as 77-column text, the same for tavtool, the shell's file and the sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "method/series_analysis.h"

// The few characters code page 866 lacks, and what stands for them there.
struct AnalysisGlyphs {
    std::string_view infinity, none, forcedNull;
};
inline constexpr AnalysisGlyphs UnicodeGlyphs = {"∞", "—", "Ø"};
inline constexpr AnalysisGlyphs Cp866Glyphs = {"беск.", "-", "(0)"};

struct AnalysisTextOptions {
    // The subject's surname as stored (CP866).
    std::string_view surname;
    // The --last that was asked for, 0 for none.
    int last = 0;
    AnalysisGlyphs glyphs = UnicodeGlyphs;
};

// What is said of a record kept out, and of a warning, without the line's lead-in.
std::string LeftOutText(const LeftOutRecord& left);
std::string WarningText(const SeriesWarning& warning);
// "+-" for the class of a sign, as the system writes signs.
std::string_view ClassName(ReactionClass reaction);
// "совп", "доп", "нов", "вын".
std::string_view ConcordanceName(Concordance concordance);
// The quotient as shown: "2.40", the infinity glyph or the none glyph.
std::string QuotientText(const SeriesAnalysis& analysis, const AnalysisGlyphs& glyphs);
// The drive class in a line, or why it is not given.
std::string DriveClassText(const SeriesAnalysis& analysis);
// One line a measure's legend, for the text and the sheet alike.
extern const std::string_view TensionLegend, SumsLegend, QuotientLegend, SymptomLegend,
    LatencyLegend, DriveClassLegend, RankedLegend;
std::vector<std::string> ConcordanceLegend(const AnalysisGlyphs& glyphs);

// The whole analysis, UTF-8 lines without line ends, none wider than 77 characters (the viewer's
// window). An analysis without examinations gives the lines of what was left out and why nothing
// remains.
std::vector<std::string> SeriesAnalysisLines(const SeriesAnalysis& analysis,
                                             const AnalysisTextOptions& options);
