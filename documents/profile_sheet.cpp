// The profile sheet: header, a row of up to ten profiles a page, the formula, the legend and
// the records that were not drawn, the footer.
#include "documents/profile_sheet.h"

#include <algorithm>

#include "common/cp866.h"
#include "common/factors.h"
#include "common/record_rules.h"
#include "documents/document_texts.h"
#include "documents/profile_drawing.h"
#include "documents/series_analysis_page.h"
#include "method/profile_chart.h"

namespace {

// Lays the sheet out twice with the same code: once on a measuring canvas to count the pages, then
// on the real one with that count in the footers. A pen carries the page number and the height
// reached from step to step. Profiles come first, one row a page; the formula, legend and findings
// follow as blocks that open a new page when they don't fit. The series analysis pages come last
// and carry the page numbers on.
constexpr double MarginPt = 28;
constexpr Colour Ink = {0.10, 0.10, 0.16};
constexpr Colour Grey = {0.40, 0.40, 0.45};
constexpr Colour Warning = {0.62, 0.12, 0.10};
constexpr Colour RuleGrey = {0.75, 0.75, 0.78};
// The default sizes give a chart 8 * 8.4 + 3 * 2.4 = 74.4 pt wide, which just fits a cell of about
// (842 - 56) / 10 = 78.6 pt on A4 landscape.
constexpr ChartGeometry SheetChart = {};
// The sum of the rounds beside the comparative round, smaller, so a row still fits a page.
constexpr ChartGeometry SumChart = {.pitchPt = 5.6, .squarePt = 4.6, .groupGapPt = 1.6};

const TextStyle CaptionStyle = {.sizePt = 6.5, .align = TextAlign::Centre, .colour = Grey};

// Where the layout stands: the page being drawn and the height used on it.
struct Pen {
    Canvas& canvas;
    const SheetContent& content;
    const SheetOptions& options;
    // Page 0 means no page has begun; pages stays 0 throughout the measuring pass.
    int page = 0, pages = 0;
    double y = 0;
};

std::string Utf8(std::string_view cp866) {
    return Cp866ToUtf8(cp866);
}

// A sex byte other than "М" or "Ж" (a damaged record) as a dash, never as a control code.
std::string ShownSex(uint8_t sex) {
    return SexAcceptable(sex) ? Utf8(std::string(1, char(sex))) : std::string("—");
}

// The footer starts 14 pt lower than this limit, so a block ending on it stays clear of the
// footer.
double Bottom(const Canvas& canvas) {
    return canvas.heightPt - MarginPt - 8;
}

// Leaves the pen at 28 + 22 + 17 + 10 = 77 pt, or at 89 with the namesake warning, so the space
// left for a row depends on that flag.
void DrawHeader(Pen& pen) {
    Canvas& canvas = pen.canvas;
    const SheetContent& content = pen.content;
    double y = MarginPt;
    DrawText(canvas, MarginPt, y, Utf8(content.surname),
             {.sizePt = 15, .weight = TextWeight::Bold, .colour = Ink});
    DrawText(canvas, canvas.widthPt - MarginPt, y + 3, SheetTitle,
             {.sizePt = 10, .align = TextAlign::Right, .colour = Grey});
    y += 22;
    std::string facts = std::string(SheetSexLabel) + ShownSex(content.sex) +
                        std::string(SheetAgeLabel) + std::to_string(content.age) +
                        std::string(SheetCountLabel) + std::to_string(content.profiles.size());
    DrawText(canvas, MarginPt, y, facts, {.sizePt = 9.5, .colour = Ink});
    y += 17;
    if (content.namesakes) {
        DrawText(canvas, MarginPt, y - 3, NamesakeWarning,
                 {.sizePt = 9, .weight = TextWeight::Bold, .colour = Warning});
        y += 12;
    }
    DrawLine(canvas, MarginPt, y, canvas.widthPt - MarginPt, y, 0.6, Grey);
    pen.y = y + 10;
}

// Stands at a fixed height and neither reads nor moves pen.y, so it can be drawn at any time
// before the page ends.
void DrawFooter(Pen& pen) {
    Canvas& canvas = pen.canvas;
    const double y = canvas.heightPt - MarginPt + 6;
    const TextStyle style = {.sizePt = 7.5, .colour = Grey};
    DrawText(canvas, MarginPt, y, std::string(PrintedOnLabel) + pen.options.printedOn, style);
    TextStyle right = style;
    right.align = TextAlign::Right;
    DrawText(canvas, canvas.widthPt - MarginPt, y, PageNumberText(pen.page, pen.pages), right);
}

void NextPage(Pen& pen) {
    if (pen.page > 0) {
        // The footer needs the number of the page being closed, so it goes before the increment;
        // the first call has no page to close.
        DrawFooter(pen);
        EndPage(pen.canvas);
    }
    BeginPage(pen.canvas);
    ++pen.page;
    DrawHeader(pen);
}

// The profile codes in the report's pairs, one pair a line.
double DrawCodes(Canvas& canvas, double centre, double y, const Profile& profile) {
    const ProfileCodeSet codes = ProfileCodesOf(profile);
    const TextStyle style = {
        .sizePt = 6.4, .align = TextAlign::Centre, .family = TextFamily::Mono, .colour = Ink};
    for (int pair = 0; pair < FactorCount / 2; ++pair) {
        DrawText(canvas, centre, y, codes[2 * pair] + codes[2 * pair + 1], style);
        y += 7.8;
    }
    return y;
}

std::string FactsText(const SheetProfile& exam) {
    return ShownSex(exam.sex) + ", " + std::to_string(exam.age);
}

// Stacks one profile from y down and returns where it ended. DrawRow doesn't check the page's
// bottom, so the stack has to fit by its sizes: with own facts and both comparative charts it
// takes about 449 pt, and starting at 89 it ends near 538, above the limit of about 559 on A4
// landscape.
double DrawExamination(Canvas& canvas, double left, double width, double y,
                       const SheetProfile& exam, const Pen& pen) {
    const double centre = left + width / 2;
    DrawText(canvas, centre, y, exam.date,
             {.sizePt = 8, .weight = TextWeight::Bold, .align = TextAlign::Centre, .colour = Ink});
    DrawText(canvas, centre, y + 10.5, ProfileNumberText(exam.number, exam.record),
             {.sizePt = 7, .align = TextAlign::Centre, .colour = Grey});
    y += 21;
    // The flag belongs to the whole sheet, so either each cell gains this line or none does, and
    // the charts of a row stay level.
    if (pen.content.ownFacts) {
        DrawText(canvas, centre, y, FactsText(exam),
                 {.sizePt = 7, .align = TextAlign::Centre, .colour = Ink});
        y += 10;
    }
    y += 2;
    const double chartLeft = centre - ChartWidth(SheetChart) / 2;
    y += DrawProfileChart(canvas, chartLeft, y, exam.main, SheetChart,
                          {.labels = true, .signs = &exam.main});
    y = DrawCodes(canvas, centre, y + 1, exam.main);
    if (!pen.options.comparative)
        return y;
    y += 5;
    DrawText(canvas, centre, y, ComparativeCaption, CaptionStyle);
    y += 9;
    y += DrawProfileChart(canvas, chartLeft, y, exam.comparative, SheetChart,
                          {.labels = false, .signs = &exam.comparative});
    y += 3;
    DrawText(canvas, centre, y, SecondPlanCaption, CaptionStyle);
    y += 9;
    return y + DrawProfileChart(canvas, centre - ChartWidth(SumChart) / 2, y, exam.secondPlan,
                                SumChart, {.labels = false, .signs = &exam.secondPlan});
}

// Draws the profiles from first up to but not including end, side by side from the same top. A
// cell stays a tenth of the content width even in a short row, so a last row of three fills the
// three leftmost cells.
void DrawRow(Pen& pen, std::size_t first, std::size_t end) {
    Canvas& canvas = pen.canvas;
    const double cellWidth = (canvas.widthPt - 2 * MarginPt) / SheetProfilesPerPage;
    const double top = pen.y;
    double bottom = top;
    for (std::size_t i = first; i < end; ++i) {
        const double left = MarginPt + double(i - first) * cellWidth;
        bottom = std::max(
            bottom, DrawExamination(canvas, left, cellWidth, top, pen.content.profiles[i], pen));
    }
    // Thin rules part the profiles of a row.
    for (std::size_t i = first + 1; i < end; ++i) {
        const double x = MarginPt + double(i - first) * cellWidth;
        DrawLine(canvas, x, top, x, bottom, 0.4, RuleGrey);
    }
    pen.y = bottom + 14;
}

// A block after the profiles: on this page when it fits, else on the next.
template <typename Draw> void PlaceBlock(Pen& pen, double height, Draw draw) {
    // The draw callback runs after the possible page break and must read pen.y itself, since a
    // value taken earlier would belong to the old page. It leaves pen.y alone; the height passed
    // in moves it, so that height must cover what is drawn.
    if (pen.y + height > Bottom(pen.canvas))
        NextPage(pen);
    draw();
    pen.y += height;
}

const TextStyle HeadingStyle = {.sizePt = 10, .weight = TextWeight::Bold, .colour = Ink};
const TextStyle FormulaStyle = {.sizePt = 8.5, .family = TextFamily::Mono, .colour = Ink};
constexpr double FormulaLinePt = 10.5;

void DrawFormula(Pen& pen) {
    // Must match the steps drawn below: 15 for the heading, 10.5 a line, then 10 of space, so four
    // lines take 67 pt.
    const double height = 15 + FormulaLinePt * double(pen.content.formula.size()) + 10;
    PlaceBlock(pen, height, [&] {
        double y = pen.y;
        DrawText(pen.canvas, MarginPt, y, FormulaHeading, HeadingStyle);
        y += 15;
        for (const std::string& line : pen.content.formula) {
            DrawText(pen.canvas, MarginPt, y, Utf8(line), FormulaStyle);
            y += FormulaLinePt;
        }
    });
}

TextStyle WrappedStyle(const Canvas& canvas, double sizePt, Colour colour) {
    return {.sizePt = sizePt, .wrapPt = canvas.widthPt - 2 * MarginPt, .colour = colour};
}

void DrawLegend(Pen& pen) {
    const TextStyle style = WrappedStyle(pen.canvas, 7.5, Grey);
    const double text = MeasureText(pen.canvas, SheetLegend, style).heightPt;
    PlaceBlock(pen, 13 + text + 10, [&] {
        DrawText(pen.canvas, MarginPt, pen.y, LegendHeading,
                 {.sizePt = 8, .weight = TextWeight::Bold, .colour = Grey});
        DrawText(pen.canvas, MarginPt, pen.y + 13, SheetLegend, style);
    });
}

void DrawFindings(Pen& pen) {
    if (pen.content.findings.empty())
        return;
    const TextStyle style = WrappedStyle(pen.canvas, 8, Warning);
    PlaceBlock(pen, 15,
               [&] { DrawText(pen.canvas, MarginPt, pen.y, FindingsHeading, HeadingStyle); });
    for (const RecordFinding& finding : pen.content.findings) {
        const std::string text = FindingText(finding);
        const double height = MeasureText(pen.canvas, text, style).heightPt + 2;
        PlaceBlock(pen, height, [&] { DrawText(pen.canvas, MarginPt, pen.y, text, style); });
    }
}

// Lays the sheet out on canvas; gives the number of pages.
int LayOutSheet(Canvas& canvas, const SheetContent& content, const SheetOptions& options,
                int pages) {
    Pen pen = {canvas, content, options, 0, pages, 0};
    NextPage(pen);
    const std::size_t count = content.profiles.size();
    for (std::size_t first = 0; first < count; first += SheetProfilesPerPage) {
        // The first page is already open, so 23 profiles take three pages with rows of 10, 10 and
        // 3. With no profiles the loop is skipped and the formula goes right under the header.
        if (first > 0)
            NextPage(pen);
        DrawRow(pen, first, std::min(count, first + SheetProfilesPerPage));
    }
    DrawFormula(pen);
    DrawLegend(pen);
    DrawFindings(pen);
    DrawFooter(pen);
    EndPage(canvas);
    // Copied because the callback below overwrites pen.page while the analysis pages are drawn.
    const int profilePages = pen.page;
    const AnalysisPageOptions analysis = {Utf8(content.surname), options.comparative};
    return profilePages +
           DrawSeriesAnalysisPages(canvas, content.analysis, analysis, [&](Canvas&, int page) {
               pen.page = profilePages + page;
               DrawFooter(pen);
           });
}

} // namespace

void DrawProfileSheet(Canvas& canvas, const SheetContent& content, const SheetOptions& options) {
    Canvas measuring = MeasuringCanvas(canvas);
    // The count is used only in footer text, which moves nothing, so the real pass repeats the
    // measured page breaks as long as both canvases measure text alike.
    const int pages = LayOutSheet(measuring, content, options, 0);
    LayOutSheet(canvas, content, options, pages);
}
