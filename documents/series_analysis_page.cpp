// The series analysis drawn: tables on a grid, the measures with a legend line each, page
// breaks wherever a table runs past the bottom (its header drawn again).
#include "documents/series_analysis_page.h"

#include <algorithm>
#include <vector>

#include "common/cp866.h"
#include "method/series_analysis_text.h"
#include "method/sheet_content.h"

namespace {

// Distances are in points, counted from the page's top left corner. On a page 595 points high,
// Bottom gives 595 - 28 - 16 = 551.
constexpr double MarginPt = 28;
constexpr double FooterRoomPt = 16;
// The height of one line in a table. DrawRow sets its text 2 points below the row's top, so a
// larger cell font needs a larger row.
constexpr double RowPt = 12.5;
constexpr Colour Ink = {0.10, 0.10, 0.16};
constexpr Colour Grey = {0.40, 0.40, 0.45};
constexpr Colour RuleGrey = {0.70, 0.70, 0.74};
constexpr Colour Warning = {0.62, 0.12, 0.10};
constexpr TextStyle CellStyle = {.sizePt = 8, .align = TextAlign::Centre, .colour = Ink};
constexpr TextStyle LegendStyle = {.sizePt = 7.5, .colour = Grey};

// Where drawing has got to: y is the next free height on the open page, and page is 0 until
// StartPage opens the first one. The table functions move y down by what they drew. The canvas,
// options and footer are held by reference and must outlive the pen.
struct Pen {
    Canvas& canvas;
    const AnalysisPageOptions& options;
    const AnalysisFooter& footer;
    double y = 0;
    int page = 0;
};

// The lowest y that content may reach; the strip below it is left to the footer.
double Bottom(const Canvas& canvas) {
    return canvas.heightPt - MarginPt - FooterRoomPt;
}

// Ends the open page, if there is one, and begins the next with its title line and rule. It leaves
// y at 28 + 22 + 10 = 60, the figure DrawConcordance subtracts to get a page's usable height. The
// last page is never closed here; DrawSeriesAnalysisPages does that.
void StartPage(Pen& pen) {
    // On the first call no page is open yet, so there is no footer to draw and nothing to end.
    if (pen.page > 0) {
        pen.footer(pen.canvas, pen.page);
        EndPage(pen.canvas);
    }
    BeginPage(pen.canvas);
    ++pen.page;
    Canvas& canvas = pen.canvas;
    pen.y = MarginPt;
    DrawText(canvas, MarginPt, pen.y, pen.options.surname,
             {.sizePt = 15, .weight = TextWeight::Bold, .colour = Ink});
    DrawText(canvas, canvas.widthPt - MarginPt, pen.y + 3,
             pen.page == 1 ? "Анализ серии" : "Анализ серии (продолжение)",
             {.sizePt = 10, .align = TextAlign::Right, .colour = Grey});
    pen.y += 22;
    DrawLine(canvas, MarginPt, pen.y, canvas.widthPt - MarginPt, pen.y, 0.6, Grey);
    pen.y += 10;
}

// Call this before drawing, with the full height of what must stay together. A block that ends
// exactly at Bottom stays on the page. At most one page is started, so content taller than a page
// has to be split by its caller, as the tables do row by row.
void Need(Pen& pen, double height) {
    if (pen.y + height > Bottom(pen.canvas))
        StartPage(pen);
}

// following is the height that must stay on the heading's page. The tension table passes two rows,
// so 15 + 25 = 40 points are asked for and the heading cannot stand alone at a page's foot.
void Heading(Pen& pen, std::string_view text, double following) {
    Need(pen, 15 + following);
    DrawText(pen.canvas, MarginPt, pen.y, text,
             {.sizePt = 10.5, .weight = TextWeight::Bold, .colour = Ink});
    pen.y += 15;
}

// Prose wrapped at width, drawn at x; gives its height.
double Prose(Canvas& canvas, double x, double y, double width, std::string_view text,
             const TextStyle& base) {
    TextStyle style = base;
    style.wrapPt = width;
    return DrawText(canvas, x, y, text, style).heightPt;
}

// Must wrap with the same width and style as Prose, because callers reserve room with this height
// before they draw with Prose.
double ProseHeight(Canvas& canvas, double width, std::string_view text, const TextStyle& base) {
    TextStyle style = base;
    style.wrapPt = width;
    return MeasureText(canvas, text, style).heightPt;
}

// One row of cells on the grid, the texts centred; lines gives the row's height in lines.
void DrawRow(Canvas& canvas, double x, double y, const std::vector<double>& widths,
             const std::vector<std::string>& cells, bool bold, int lines = 1) {
    // The boxes are collected first and outlined in one call after the texts, so the grid lies on
    // top of them.
    std::vector<Box> boxes;
    TextStyle style = CellStyle;
    style.weight = bold ? TextWeight::Bold : TextWeight::Regular;
    const double height = RowPt * lines;
    // The widths decide the number of columns. A row with fewer cells gets empty boxes for the
    // rest, and cells beyond the widths are not drawn.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        boxes.push_back({x, y, widths[i], height});
        if (i < cells.size()) {
            const std::string& cell = cells[i];
            // A second line of a cell comes after "\n", in grey.
            const std::size_t cut = cell.find('\n');
            // Without a line break cut is npos, and substr then gives the whole cell.
            DrawText(canvas, x + widths[i] / 2, y + 2, cell.substr(0, cut), style);
            if (cut != std::string::npos) {
                TextStyle second = style;
                second.colour = Grey;
                second.sizePt = 7;
                DrawText(canvas, x + widths[i] / 2, y + 2 + RowPt, cell.substr(cut + 1), second);
            }
        }
        // x is this function's own copy, so the caller's left edge stays where it was.
        x += widths[i];
    }
    OutlineBoxes(canvas, boxes, 0.4, RuleGrey);
}

// Room for a row of height on this page; on a new one, the table's header first.
void NeedTableRow(Pen& pen, double height, const std::vector<double>& widths,
                  const std::vector<std::string>& header) {
    // The same test as in Need, written out because the header must be drawn only when a new page
    // was really started.
    if (pen.y + height <= Bottom(pen.canvas))
        return;
    StartPage(pen);
    DrawRow(pen.canvas, MarginPt, pen.y, widths, header, true);
    // The header is one line high even in the concordance table, whose rows take two.
    pen.y += RowPt;
}

// The sign as the sheet prints it: "+-" as "±", "-" as the minus sign, "!" marks kept.
std::string Shown(std::string_view sign) {
    // Only the start of the sign is rewritten: "+-!" becomes "±!" and "-!!" becomes "−!!", while
    // "+" and "0" pass unchanged.
    std::string out;
    if (sign.starts_with("+-")) {
        out = "±";
        sign.remove_prefix(2);
    } else if (sign.starts_with('-')) {
        out = "−";
        sign.remove_prefix(1);
    }
    return out + std::string(sign);
}

// A legend of the text form as the sheet prints it: no indent, "+-" as "±".
std::string Trimmed(std::string_view legend) {
    while (legend.starts_with(' '))
        legend.remove_prefix(1);
    std::string out;
    for (std::size_t at = 0; at < legend.size(); ++at) {
        // At the last character substr gives a view of one character, so the comparison fails
        // without reading past the end.
        if (legend.substr(at, 2) == "+-") {
            out += "±";
            // Steps over the "-" as well, since the loop itself moves on by only one character.
            ++at;
        } else {
            out += legend[at];
        }
    }
    return out;
}

// Records left out come first, then the warnings. Each note is measured before it is drawn, so it
// moves to the next page whole instead of being split.
void DrawNotes(Pen& pen, const SeriesAnalysis& analysis) {
    std::vector<std::string> notes;
    for (const LeftOutRecord& left : analysis.leftOut)
        notes.push_back("Не учтена запись " + std::to_string(left.record + 1) + ": " +
                        LeftOutText(left));
    for (const SeriesWarning& warning : analysis.warnings)
        notes.push_back("Внимание: " + WarningText(warning));
    const double width = pen.canvas.widthPt - 2 * MarginPt;
    const TextStyle style = {.sizePt = 8.5, .colour = Warning};
    for (const std::string& note : notes) {
        Need(pen, ProseHeight(pen.canvas, width, note, style));
        pen.y += Prose(pen.canvas, MarginPt, pen.y, width, note, style) + 2;
    }
    // The gap before the next block is added only after notes; without any, the table starts
    // directly under the page title.
    if (!notes.empty())
        pen.y += 6;
}

// A table row's first cells: the examination's number, date and record.
std::vector<std::string> ExaminationCells(const AnalysedExamination& exam) {
    // Fills the first three columns of both examination tables, so its order must match their 22,
    // 56 and 40 point widths. Records are counted from 0 in the data and from 1 on paper: record 0
    // is shown as 1.
    return {std::to_string(exam.number), ShownDate(exam.Date()), std::to_string(exam.record + 1)};
}

// One row for each examination, then three rows of totals and the legend. The header, the widths
// and the cells are built in the same order and have to change together.
void DrawTensionTable(Pen& pen, const SeriesAnalysis& analysis) {
    // The width of the number, date and record columns together, 118 points. The rows of totals
    // use it for their label cell, which keeps their factor columns under those of the table.
    const double lead = 22 + 56 + 40;
    std::vector<double> widths = {22, 56, 40};
    widths.insert(widths.end(), FactorCount, 34);
    widths.insert(widths.end(), {26, 26, 36});
    std::vector<std::string> header = {"№", "дата", "запись"};
    header.insert(header.end(), FactorNames.begin(), FactorNames.end());
    header.insert(header.end(), {"0", "±", "сумма"});
    Heading(pen, "Таблица напряжений (передний план)", 2 * RowPt);
    DrawRow(pen.canvas, MarginPt, pen.y, widths, header, true);
    pen.y += RowPt;
    for (const AnalysedExamination& exam : analysis.examinations) {
        // Asked before every row, so a long series breaks between two rows and the header is
        // repeated on the new page.
        NeedTableRow(pen, RowPt, widths, header);
        std::vector<std::string> cells = ExaminationCells(exam);
        for (int f = 0; f < FactorCount; ++f)
            cells.push_back(Shown(exam.ForegroundSign(f)));
        cells.insert(cells.end(), {std::to_string(exam.Zeros()), std::to_string(exam.Ambivalent()),
                                   std::to_string(exam.Tension())});
        DrawRow(pen.canvas, MarginPt, pen.y, widths, cells, false);
        pen.y += RowPt;
    }
    std::vector<double> footerWidths = {lead};
    footerWidths.insert(footerWidths.end(), FactorCount, 34);
    footerWidths.insert(footerWidths.end(), {26, 26, 36});
    // One row of totals. The counts for the factors are a reference into the analysis, and column
    // says which of the last three cells holds the sum.
    struct Footer {
        std::string_view label;
        const std::array<int, FactorCount>& counts;
        int column, sum;
    };
    const Footer footers[] = {
        {"нулевых (0)", analysis.factorZeros, 0, analysis.sumZeros},
        {"амбивалентных (±)", analysis.factorAmbivalent, 1, analysis.sumAmbivalent},
        {"TspG", analysis.factorTension, 2, analysis.sumZeros + analysis.sumAmbivalent}};
    // The three rows of totals, 37.5 points, stay on one page. If they move to a new one, the
    // table's header is not repeated above them.
    Need(pen, 3 * RowPt);
    for (const Footer& footer : footers) {
        std::vector<std::string> cells = {std::string(footer.label)};
        for (int count : footer.counts)
            cells.push_back(std::to_string(count));
        // Puts the sum under its own heading and leaves the other two cells empty: column 1 gives
        // "", the sum, "".
        for (int column = 0; column < 3; ++column)
            cells.push_back(column == footer.column ? std::to_string(footer.sum) : "");
        DrawRow(pen.canvas, MarginPt, pen.y, footerWidths, cells, footer.column == 2);
        pen.y += RowPt;
    }
    Need(pen, 12);
    DrawText(pen.canvas, MarginPt, pen.y + 2, Trimmed(TensionLegend), LegendStyle);
    pen.y += 16;
}

// A result in bold with its explanation below in small grey type. An empty legend draws nothing
// and takes no height.
struct Measure {
    std::string value;
    std::string legend;
};

// Builds the texts once, so that measuring and drawing work on the same list.
std::vector<Measure> MeasuresOf(const SeriesAnalysis& analysis) {
    std::vector<Measure> measures = {
        {"Σ0 = " + std::to_string(analysis.sumZeros) +
             ",  Σ± = " + std::to_string(analysis.sumAmbivalent),
         Trimmed(SumsLegend)},
        {"TspQu = Σ0 / Σ± = " + QuotientText(analysis, UnicodeGlyphs), Trimmed(QuotientLegend)},
        {"%Sy-Re = " + SymptomPercentText(analysis) + " %", Trimmed(SymptomLegend)},
    };
    // Without latency values one sentence stands in for both the proportion and the drive class.
    // The list therefore has six entries with them and five without.
    if (analysis.latencyGiven) {
        measures.push_back(
            {"Латентная пропорция: " + LatencyProportionText(analysis), Trimmed(LatencyLegend)});
        measures.push_back(
            {DriveClassText(analysis), analysis.driveClass.given ? Trimmed(DriveClassLegend) : ""});
    } else {
        measures.push_back(
            {"Латентные степени и класс влечений по одному профилю не определяются.", {}});
    }
    measures.push_back({"Ранжированный ряд: " + RankedSeriesText(analysis), Trimmed(RankedLegend)});
    return measures;
}

constexpr TextStyle MeasureStyle = {.sizePt = 9, .weight = TextWeight::Bold, .colour = Ink};

// Has to add up exactly what DrawMeasures uses: 15 for the heading, 1 after each value and 5 after
// each measure. A value 11 points high with a legend of 18 counts 11 + 1 + 18 + 5 = 35. A spacing
// changed in only one of the two would make the reserved room wrong.
double MeasuresHeight(Canvas& canvas, const std::vector<Measure>& measures, double width) {
    double height = 15;
    for (const Measure& measure : measures)
        height +=
            ProseHeight(canvas, width, measure.value, MeasureStyle) + 1 +
            (measure.legend.empty() ? 0 : ProseHeight(canvas, width, measure.legend, LegendStyle)) +
            5;
    return height;
}

// Takes the canvas rather than the pen and never breaks a page; the caller reserves the height
// first and moves the pen afterwards.
void DrawMeasures(Canvas& canvas, double x, double y, double width,
                  const std::vector<Measure>& measures) {
    DrawText(canvas, x, y, "Показатели серии",
             {.sizePt = 10.5, .weight = TextWeight::Bold, .colour = Ink});
    y += 15;
    for (const Measure& measure : measures) {
        y += Prose(canvas, x, y, width, measure.value, MeasureStyle) + 1;
        if (!measure.legend.empty())
            y += Prose(canvas, x, y, width, measure.legend, LegendStyle);
        y += 5;
    }
}

// Several classes are joined with single spaces, each sign in its printed form; an empty list
// gives an empty cell.
std::string ClassesText(const std::vector<ReactionClass>& classes) {
    std::string text;
    for (ReactionClass reaction : classes) {
        if (!text.empty())
            text += ' ';
        text += Shown(ClassName(reaction));
    }
    return text;
}

// The heading, the header row and one row for each factor. It must follow the spacing in
// DrawSignFrequencies, which does no page breaks of its own.
constexpr double SignTableHeight = 15 + (FactorCount + 1) * RowPt;

// The columns take 34 + 24 for each sign kind + 58 points. DrawSeriesAnalysisPages repeats this
// sum to place the table against the right margin, so the widths must be changed in both places.
void DrawSignFrequencies(Canvas& canvas, double x, double y, const SeriesAnalysis& analysis) {
    DrawText(canvas, x, y, "Частоты знаков (передний план)",
             {.sizePt = 10.5, .weight = TextWeight::Bold, .colour = Ink});
    y += 15;
    std::vector<double> widths = {34};
    widths.insert(widths.end(), SignKinds, 24);
    widths.push_back(58);
    std::vector<std::string> header = {"фактор"};
    for (std::string_view sign : CountedSigns)
        header.push_back(Shown(sign));
    header.push_back("чаще всего");
    DrawRow(canvas, x, y, widths, header, true);
    y += RowPt;
    for (int f = 0; f < FactorCount; ++f) {
        std::vector<std::string> cells = {std::string(FactorNames[f])};
        // The counts are printed in their stored order, which has to be the order of CountedSigns
        // used for the header.
        for (int count : analysis.signCounts[f])
            cells.push_back(count == 0 ? "·" : std::to_string(count));
        cells.push_back(ClassesText(MostFrequentClasses(analysis, f)));
        DrawRow(canvas, x, y, widths, cells, false);
        y += RowPt;
    }
}

// Each examination takes a row of two lines: the background sign and, under it, the name of its
// concordance with the foreground.
void DrawConcordance(Pen& pen, const SeriesAnalysis& analysis) {
    std::vector<double> widths = {22, 56, 40};
    widths.insert(widths.end(), FactorCount, 50);
    std::vector<std::string> header = {"№", "дата", "запись"};
    header.insert(header.end(), FactorNames.begin(), FactorNames.end());
    // The table whole on one page where a page can hold it.
    const double whole = (2.0 * double(analysis.examinations.size()) + 1) * RowPt + 34;
    // The height between the page title and Bottom, 551 - 60 = 491 on a page 595 points high. With
    // 8 examinations the table needs 17 × 12.5 + 34 = 246.5 and is kept whole. With 18 it needs
    // 496.5, so only the header and the first row are held to the heading.
    const double page = Bottom(pen.canvas) - 60;
    Heading(pen, "Второй план (свои выборы сравнительного тура) и передний план",
            whole <= page ? whole : 3 * RowPt);
    DrawRow(pen.canvas, MarginPt, pen.y, widths, header, true);
    pen.y += RowPt;
    for (const AnalysedExamination& exam : analysis.examinations) {
        NeedTableRow(pen, 2 * RowPt, widths, header);
        std::vector<std::string> cells = ExaminationCells(exam);
        // The line break makes DrawRow set the concordance name as the grey second line. A forced
        // choice shows the forced-null glyph in place of its background sign.
        for (int f = 0; f < FactorCount; ++f)
            cells.push_back((exam.Forced(f) ? std::string(UnicodeGlyphs.forcedNull)
                                            : Shown(exam.BackgroundSign(f))) +
                            "\n" + std::string(ConcordanceName(exam.ConcordanceOf(f))));
        DrawRow(pen.canvas, MarginPt, pen.y, widths, cells, false, 2);
        pen.y += 2 * RowPt;
    }
    pen.y += 4;
    for (const std::string& legend : ConcordanceLegend(UnicodeGlyphs)) {
        // Legend lines are checked one by one, so the list may run on to a new page.
        Need(pen, 10);
        DrawText(pen.canvas, MarginPt, pen.y, Trimmed(legend), LegendStyle);
        pen.y += 10;
    }
}

} // namespace

// Runs the whole layout in order: title, notes, tension table, the two blocks side by side, and
// the concordance if asked for. The pen joins the steps, each starting where the one before left
// y.
int DrawSeriesAnalysisPages(Canvas& canvas, const SeriesAnalysis& analysis,
                            const AnalysisPageOptions& options, const AnalysisFooter& footer) {
    Pen pen{canvas, options, footer};
    StartPage(pen);
    DrawNotes(pen, analysis);
    // With no examination left there is nothing to tabulate; the notes drawn above still say which
    // records were left out and why.
    if (analysis.examinations.empty()) {
        DrawText(canvas, MarginPt, pen.y,
                 "Не осталось ни одного пригодного исследования: анализ невозможен.", MeasureStyle);
    } else {
        DrawTensionTable(pen, analysis);
        // The measures on the left, the sign frequencies beside them.
        const double signsX = canvas.widthPt - MarginPt - (34 + SignKinds * 24 + 58);
        // The measures get what remains to the left of the sign table, less a gap of 24 points.
        // Their wrapping, and so their height, depends on this width.
        const double measuresWidth = signsX - MarginPt - 24;
        const std::vector<Measure> measures = MeasuresOf(analysis);
        // Both blocks start at the same y, so the taller one decides whether they still fit on
        // this page.
        Need(pen, std::max(MeasuresHeight(canvas, measures, measuresWidth), SignTableHeight));
        DrawMeasures(canvas, MarginPt, pen.y, measuresWidth, measures);
        DrawSignFrequencies(canvas, signsX, pen.y, analysis);
        // The drawing calls above leave the pen where it was; it moves past the taller block only
        // now.
        pen.y += std::max(MeasuresHeight(canvas, measures, measuresWidth), SignTableHeight) + 8;
        if (options.comparative)
            DrawConcordance(pen, analysis);
    }
    // StartPage closes a page only when another follows, so the last one gets its footer and its
    // end here.
    footer(canvas, pen.page);
    EndPage(canvas);
    return pen.page;
}
