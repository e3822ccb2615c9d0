// The profile chart of the documents: vector and factor names, squares, baseline and signs.
#include "documents/profile_drawing.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "common/factors.h"
#include "method/sign_table.h"

namespace {

// Draws a profile's sixteen counts as eight columns of squares about a baseline. DrawProfileChart
// goes from the top down: labels if wanted, squares, then signs if given. It places them with the
// same height functions that ProfileChartHeight adds up, so a change to one part's height moves
// what follows and the reported total together. Labels, squares and signs all take their
// horizontal places from ColumnLeft, which keeps them in line. No state is kept between calls.
constexpr Colour Ink = {0.10, 0.10, 0.16};
constexpr Colour SlotGrey = {0.72, 0.72, 0.74};
constexpr Colour LabelGrey = {0.35, 0.35, 0.40};

// first is the index of the vector's left factor; DrawLabels takes first + 1 as its right one.
struct Vector {
    std::string_view name;
    int first;
};
// The four vectors of the method, two factors each.
constexpr std::array<Vector, 4> Vectors = {{{"S", 0}, {"P", 2}, {"Sch", 4}, {"C", 6}}};

// The gaps before a factor are those between the vectors before its own.
double ColumnLeft(const ChartGeometry& geometry, int factor) {
    // Integer division: factor 5 has two vectors before it, so at the default sizes its column
    // starts at 5 * 8.4 + 2 * 2.4 = 46.8.
    const int vectorsBefore = factor / 2;
    return factor * geometry.pitchPt + vectorsBefore * geometry.groupGapPt;
}

int Level(int count) {
    // A count of 8 fills six places and a negative one fills none.
    return std::clamp(count, 0, ChartLevels);
}

double LabelsHeight(const ChartGeometry& geometry) {
    // Two text rows of 1.05 pitches, the same as rowPt in DrawLabels, and 2 points of air: 19.64
    // at the default pitch. Change both together.
    return 2 * geometry.pitchPt * 1.05 + 2;
}
double SignsHeight(const ChartGeometry& geometry) {
    // Covers the symbol and the marks, which start 1.2 pitches lower. The room is taken even when
    // no column has marks, so charts side by side keep equal heights.
    return geometry.pitchPt * 2.3;
}
// Six levels either side of the baseline and its clearances.
double SquaresHeight(const ChartGeometry& geometry) {
    // Each half is six pitches and 3 points, while the squares reach six pitches and 1 point from
    // the baseline: 53.4 against 51.4 at the default sizes. The 2 points left over do not depend
    // on squarePt.
    return 2 * ChartLevels * geometry.pitchPt + 6;
}

double DrawLabels(Canvas& canvas, double x, double y, const ChartGeometry& geometry) {
    const TextStyle vectorStyle = {.sizePt = geometry.pitchPt * 0.78,
                                   .weight = TextWeight::Bold,
                                   .align = TextAlign::Centre,
                                   .colour = LabelGrey};
    const double rowPt = geometry.pitchPt * 1.05;
    for (const Vector& vector : Vectors) {
        const double left = x + ColumnLeft(geometry, vector.first);
        // The right edge of the vector's second column, so the name is centred over both columns.
        // The rule below stops 0.6 short at each end.
        const double right = x + ColumnLeft(geometry, vector.first + 1) + geometry.pitchPt;
        DrawText(canvas, (left + right) / 2, y, vector.name, vectorStyle);
        DrawLine(canvas, left + 0.6, y + rowPt, right - 0.6, y + rowPt, 0.4, LabelGrey);
    }
    const TextStyle factorStyle = {
        .sizePt = geometry.pitchPt * 0.82, .align = TextAlign::Centre, .colour = Ink};
    for (int f = 0; f < FactorCount; ++f)
        DrawText(canvas, x + ColumnCentre(geometry, f), y + rowPt + 0.8, FactorNames[f],
                 factorStyle);
    return LabelsHeight(geometry);
}

// Six places over the baseline and six under it in every column; a choice fills its place,
// an empty place keeps a faint outline so the levels can be counted.
void DrawSquares(Canvas& canvas, double x, double baseline, const Profile& profile,
                 const ChartGeometry& geometry) {
    const double gap = geometry.pitchPt - geometry.squarePt;
    // The baseline keeps its own clearance, so no square seems to lie on it.
    const double clearance = gap + 1;
    // Sorting the squares into two lists first lets the 96 places of a chart go to the backend in
    // two calls.
    std::vector<Box> filled, empty;
    for (int f = 0; f < FactorCount; ++f) {
        // Half the gap on each side centres the square on ColumnCentre, where the names and signs
        // stand.
        const double left = x + ColumnLeft(geometry, f) + gap / 2;
        // Even entries of a profile are liked counts, odd ones disliked: factor 3 reads entries 6
        // and 7.
        const int liked = Level(profile[2 * f]), disliked = Level(profile[2 * f + 1]);
        for (int level = 1; level <= ChartLevels; ++level) {
            // A box is given by its top left corner, so the upper square also subtracts its own
            // height. At the default sizes level 1 spans 9.4 to 2.4 points over the baseline, and
            // its counterpart starts 2.4 under it.
            const double above =
                baseline - clearance - (level - 1) * geometry.pitchPt - geometry.squarePt;
            const double below = baseline + clearance + (level - 1) * geometry.pitchPt;
            (level <= liked ? filled : empty)
                .push_back({left, above, geometry.squarePt, geometry.squarePt});
            (level <= disliked ? filled : empty)
                .push_back({left, below, geometry.squarePt, geometry.squarePt});
        }
    }
    OutlineBoxes(canvas, empty, 0.45, SlotGrey);
    FillBoxes(canvas, filled, Ink);
    DrawLine(canvas, x - 0.8, baseline, x + ChartWidth(geometry) + 0.8, baseline, 1.2, Ink);
}

// A sign with its marks is one text, centred on its column. The widest, "+!!!", is wider
// than a column: neighbours take turns on two rows, so each has two columns' width.
TextStyle SignStyle(Canvas& canvas, const ChartGeometry& geometry) {
    TextStyle style = {.sizePt = geometry.pitchPt * 0.95,
                       .weight = TextWeight::Bold,
                       .align = TextAlign::Centre,
                       .colour = Ink};
    const double room = 2 * geometry.pitchPt - geometry.pitchPt * 0.35;
    const double widest = MeasureText(canvas, "+!!!", style).widthPt;
    if (widest > room)
        style.sizePt *= room / widest;
    return style;
}

} // namespace

double DrawChartSigns(Canvas& canvas, double x, double y, const Profile& signs,
                      const ChartGeometry& geometry) {
    const TextStyle style = SignStyle(canvas, geometry);
    for (int f = 0; f < FactorCount; ++f) {
        const ShownSign sign = ShowSign(signs[2 * f], signs[2 * f + 1]);
        const double centre = x + ColumnCentre(geometry, f);
        const double row = f % 2 == 0 ? 0 : geometry.pitchPt * 1.15;
        DrawText(canvas, centre, y + row, sign.symbol + sign.marks, style);
    }
    return SignsHeight(geometry);
}

double ProfileChartHeight(const ChartGeometry& geometry, const ChartParts& parts) {
    return (parts.labels ? LabelsHeight(geometry) : 0) + SquaresHeight(geometry) +
           (parts.signs != nullptr ? SignsHeight(geometry) : 0);
}

double ChartWidth(const ChartGeometry& geometry) {
    // Four vectors have three gaps between them: 8 * 8.4 + 3 * 2.4 = 74.4 at the default sizes.
    return FactorCount * geometry.pitchPt + 3 * geometry.groupGapPt;
}

double ColumnCentre(const ChartGeometry& geometry, int factor) {
    return ColumnLeft(geometry, factor) + geometry.pitchPt / 2;
}

ShownSign ShowSign(int liked, int disliked) {
    std::string_view sign = LookUpSign(liked, disliked);
    ShownSign shown;
    // The sign is split at its first "!": "+!!" would give the symbol "+" and the marks "!!". With
    // no "!" the position is npos, so substr takes the whole sign and marks stays empty.
    std::size_t marks = sign.find('!');
    std::string_view symbol = sign.substr(0, marks);
    if (marks != std::string_view::npos)
        shown.marks = sign.substr(marks);
    if (symbol == "+-")
        shown.symbol = "±";
    else if (symbol == "-")
        shown.symbol = "−";
    else
        shown.symbol = symbol;
    return shown;
}

double DrawProfileChart(Canvas& canvas, double x, double y, const Profile& profile,
                        const ChartGeometry& geometry, const ChartParts& parts) {
    if (parts.labels)
        y += DrawLabels(canvas, x, y, geometry);
    // y is already below the labels here, so the baseline halves the squares' part alone.
    const double baseline = y + SquaresHeight(geometry) / 2;
    DrawSquares(canvas, x, baseline, profile, geometry);
    if (parts.signs != nullptr)
        DrawChartSigns(canvas, x, y + SquaresHeight(geometry), *parts.signs, geometry);
    // y may have moved past the labels, so the height is summed from the parts and counts from the
    // caller's y.
    return ProfileChartHeight(geometry, parts);
}
