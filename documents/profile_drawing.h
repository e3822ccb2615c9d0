// One round's profile drawn as squares over and under a baseline: the sheet's and the report's.
#pragma once

#include <string>

#include "documents/canvas.h"
#include "method/profile.h"

// Sizes of one chart: every column is pitchPt wide and every level pitchPt high, a square
// fills squarePt of it; the four vectors stand groupGapPt apart.
struct ChartGeometry {
    double pitchPt = 8.4;
    double squarePt = 7;
    double groupGapPt = 2.4;
};

inline constexpr int ChartLevels = 6;

double ChartWidth(const ChartGeometry& geometry);
// The centre of factor f's column (0 to 7), from the chart's left edge.
double ColumnCentre(const ChartGeometry& geometry, int factor);

// The sign as it is printed: "+-" as "±", "-" as the minus sign; the "!" marks apart.
struct ShownSign {
    std::string symbol, marks;
};
ShownSign ShowSign(int liked, int disliked);

// What a chart carries beside its squares.
struct ChartParts {
    // The vector names S, P, Sch, C and the factor names above the chart.
    bool labels = true;
    // Signs written under the columns, of this profile (nullptr for none).
    const Profile* signs = nullptr;
};

double ProfileChartHeight(const ChartGeometry& geometry, const ChartParts& parts);
// The signs of a profile under the columns of a chart at x; gives the height they took.
double DrawChartSigns(Canvas& canvas, double x, double y, const Profile& signs,
                      const ChartGeometry& geometry);
// Draws the chart with its top left at x, y; gives the height it took. Counts outside 0 to 6
// are drawn as the nearest level: the sign and the code tell the rest.
double DrawProfileChart(Canvas& canvas, double x, double y, const Profile& profile,
                        const ChartGeometry& geometry, const ChartParts& parts);
