// The profile sheet: header, a row of up to ten profiles a page, the formula, the footer.
#include "documents/profile_sheet.h"

#include <algorithm>

#include "method/formula.h"
#include "common/cp866.h"
#include "common/factors.h"
#include "documents/document_texts.h"
#include "documents/profile_drawing.h"
#include "method/profile.h"
#include "method/profile_chart.h"

namespace {

constexpr double MarginPt = 28;
constexpr Colour Ink = {0.10, 0.10, 0.16};
constexpr Colour Grey = {0.40, 0.40, 0.45};
constexpr Colour RuleGrey = {0.75, 0.75, 0.78};
constexpr ChartGeometry SheetChart = {};

struct Page {
    int number = 1, count = 1;
};

std::string Utf8(std::string_view cp866) {
    return Cp866ToUtf8(cp866);
}

Profile ComparativeProfile(const ChoiceCounts& counts) {
    Profile profile = {};
    for (int i = 0; i < 16; ++i)
        profile[i] = counts[16 + i];
    return profile;
}

double DrawHeader(Canvas& canvas, const std::vector<SheetExamination>& series) {
    const BaseRecord& last = series.back().data;
    double y = MarginPt;
    DrawText(canvas, MarginPt, y, Utf8(last.surname.View()),
             {.sizePt = 15, .weight = TextWeight::Bold, .colour = Ink});
    DrawText(canvas, canvas.widthPt - MarginPt, y + 3, SheetTitle,
             {.sizePt = 10, .align = TextAlign::Right, .colour = Grey});
    y += 22;
    std::string facts = std::string(SheetSexLabel) + Utf8(std::string(1, char(last.sex))) +
                        std::string(SheetAgeLabel) + std::to_string(last.age) +
                        std::string(SheetCountLabel) + std::to_string(series.size());
    DrawText(canvas, MarginPt, y, facts, {.sizePt = 9.5, .colour = Ink});
    y += 17;
    DrawLine(canvas, MarginPt, y, canvas.widthPt - MarginPt, y, 0.6, Grey);
    return y + 10;
}

void DrawFooter(Canvas& canvas, const SheetOptions& options, Page page) {
    const double y = canvas.heightPt - MarginPt + 6;
    const TextStyle style = {.sizePt = 7.5, .colour = Grey};
    DrawText(canvas, MarginPt, y, std::string(PrintedOnLabel) + options.printedOn, style);
    TextStyle right = style;
    right.align = TextAlign::Right;
    DrawText(canvas, canvas.widthPt - MarginPt, y, PageNumberText(page.number, page.count), right);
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

double DrawExamination(Canvas& canvas, double left, double width, double y,
                       const SheetExamination& exam, const SheetOptions& options) {
    const double centre = left + width / 2;
    const double chartLeft = centre - ChartWidth(SheetChart) / 2;
    DrawText(canvas, centre, y, Utf8(exam.data.date.View()),
             {.sizePt = 8, .weight = TextWeight::Bold, .align = TextAlign::Centre, .colour = Ink});
    DrawText(canvas, centre, y + 10.5, RecordNumberText(exam.record),
             {.sizePt = 7, .align = TextAlign::Centre, .colour = Grey});
    y += 23;
    const Profile main = MainProfile(exam.data.counts);
    y += DrawProfileChart(canvas, chartLeft, y, main, SheetChart, {.labels = true, .signs = &main});
    y = DrawCodes(canvas, centre, y + 1, main);
    if (!options.comparative)
        return y;
    const TextStyle caption = {.sizePt = 6.5, .align = TextAlign::Centre, .colour = Grey};
    y += 6;
    DrawText(canvas, centre, y, ComparativeCaption, caption);
    y += 10;
    const Profile comparative = ComparativeProfile(exam.data.counts);
    y += DrawProfileChart(canvas, chartLeft, y, comparative, SheetChart, {.labels = false});
    DrawText(canvas, centre, y, SecondPlanCaption, caption);
    y += 9.5;
    const Profile second = SecondPlanCounts(exam.data.counts);
    return y + DrawChartSigns(canvas, chartLeft, y, second, SheetChart);
}

double DrawFormula(Canvas& canvas, double y, const std::vector<SheetExamination>& series) {
    FormulaCounters counters;
    for (const SheetExamination& exam : series)
        CountExamination(counters, exam.data.counts);
    DrawText(canvas, MarginPt, y, FormulaHeading,
             {.sizePt = 10, .weight = TextWeight::Bold, .colour = Ink});
    y += 15;
    const TextStyle style = {.sizePt = 8.5, .family = TextFamily::Mono, .colour = Ink};
    for (const std::string& line : FormulaLines(counters, int(series.size()))) {
        DrawText(canvas, MarginPt, y, Utf8(line), style);
        y += 10.5;
    }
    return y;
}

} // namespace

int SheetPageCount(std::size_t examinations) {
    return std::max(1, int((examinations + SheetProfilesPerPage - 1) / SheetProfilesPerPage));
}

void DrawProfileSheet(Canvas& canvas, const std::vector<SheetExamination>& series,
                      const SheetOptions& options) {
    const int pages = SheetPageCount(series.size());
    const double cellWidth = (canvas.widthPt - 2 * MarginPt) / SheetProfilesPerPage;
    for (int page = 0; page < pages; ++page) {
        BeginPage(canvas);
        const double top = DrawHeader(canvas, series);
        double bottom = top;
        const std::size_t first = std::size_t(page) * SheetProfilesPerPage;
        const std::size_t end = std::min(series.size(), first + SheetProfilesPerPage);
        for (std::size_t i = first; i < end; ++i) {
            const double left = MarginPt + double(i - first) * cellWidth;
            bottom =
                std::max(bottom, DrawExamination(canvas, left, cellWidth, top, series[i], options));
        }
        // Thin rules part the profiles of a row.
        for (std::size_t i = first + 1; i < end; ++i) {
            const double x = MarginPt + double(i - first) * cellWidth;
            DrawLine(canvas, x, top, x, bottom, 0.4, RuleGrey);
        }
        if (page + 1 == pages)
            DrawFormula(canvas, bottom + 16, series);
        DrawFooter(canvas, options, {page + 1, pages});
        EndPage(canvas);
    }
}
