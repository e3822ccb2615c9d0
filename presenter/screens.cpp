// Drawing of the series screens, the labels and the error screen.
#include "presenter/screens.h"

#include "platform/graphics.h"
#include "platform/pcx.h"
#include "presenter/texts.h"

namespace {

inline constexpr int CellWidth = 160;
inline constexpr int MainRowPitch = 170;
inline constexpr int LabelOffsetX = 130;
inline constexpr int LabelOffsetY = 140;
inline constexpr int LabelWidth = 30;
inline constexpr int LabelHeight = 20;
inline constexpr int CursorStripWidth = 3;
inline constexpr int LabelTextInset = 5;

bool ShowPortrait(int series, int index, ScreenPoint place) {
    std::string name = PortraitFileName(series, index + 1);
    return DisplayPcxFile(name.c_str(), place.x, place.y) == PcxResult::Ok;
}

// Black lines 3 pixels thick between the cells.
void DrawGrid(int verticalBottom, std::initializer_list<int> rows) {
    SetDrawColor(ScreenColor::Black);
    for (int x : {160, 320, 480})
        DrawThickLine(x, 0, x, verticalBottom);
    for (int y : rows)
        DrawThickLine(0, y, SurfaceWidth - 1, y);
}

// The two instruction lines on a white strip from top to bottom.
void DrawInstructions(int top, int bottom) {
    SetDrawColor(ScreenColor::Black);
    SetFillColor(ScreenColor::White);
    FillBar(0, top, SurfaceWidth - 1, bottom);
    DrawText(10, top, InstructionLine1, 1);
    DrawText(10, top + 10, InstructionLine2, 1);
}

} // namespace

ScreenPoint MainPicturePlace(int index) {
    return {(index % 4) * CellWidth, (index / 4) * MainRowPitch};
}

ScreenPoint ComparativePicturePlace(int k) {
    return {k * CellWidth, 0};
}

ScreenPoint LabelPlace(ScreenPoint picture) {
    return {picture.x + LabelOffsetX, picture.y + LabelOffsetY};
}

bool DrawMainSeries(int series) {
    SetFillColor(ScreenColor::White);
    FillBar(0, 0, SurfaceWidth - 1, SurfaceHeight - 1);
    bool allShown = true;
    for (int i = 0; i < SeriesPortraits; ++i)
        allShown = ShowPortrait(series, i, MainPicturePlace(i)) && allShown;
    if (!allShown)
        return false;
    DrawGrid(330, {160, 330});
    DrawInstructions(332, SurfaceHeight - 1);
    return true;
}

bool DrawComparativeSeries(int series, const SeriesRemaining& remaining) {
    SetFillColor(ScreenColor::White);
    FillBar(0, 0, SurfaceWidth - 1, 190);
    bool allShown = true;
    for (int k = 0; k < RemainingCount; ++k)
        allShown = ShowPortrait(series, remaining[k], ComparativePicturePlace(k)) && allShown;
    if (!allShown)
        return false;
    DrawGrid(160, {160});
    DrawInstructions(162, 190);
    return true;
}

void DrawLabel(ScreenPoint box, PortraitMark mark, bool underCursor) {
    SetFillColor(ScreenColor::Yellow);
    FillBar(box.x, box.y, box.x + LabelWidth, box.y + LabelHeight);
    if (underCursor) {
        SetFillColor(ScreenColor::LightBlue);
        FillBar(box.x, box.y, box.x + CursorStripWidth, box.y + LabelHeight);
    }
    SetDrawColor(ScreenColor::Black);
    DrawText(box.x + LabelTextInset, box.y + LabelTextInset, MarkLabel(mark), 1);
}

void DrawMainLabels(const SeriesMarks& marks, int cursor) {
    for (int i = 0; i < SeriesPortraits; ++i)
        DrawLabel(LabelPlace(MainPicturePlace(i)), marks[i], i == cursor);
}

void DrawComparativeLabels(const SeriesMarks& marks, const SeriesRemaining& remaining, int cursor) {
    for (int k = 0; k < RemainingCount; ++k)
        DrawLabel(LabelPlace(ComparativePicturePlace(k)), marks[remaining[k]], k == cursor);
}

void DrawErrorScreen() {
    SetFillColor(ScreenColor::Black);
    FillBar(0, 0, SurfaceWidth - 1, SurfaceHeight - 1);
    SetDrawColor(ScreenColor::LightRed);
    DrawText(60, 110, ErrorLine1, 4);
    SetDrawColor(ScreenColor::LightBlue);
    DrawText(80, 160, ErrorLine2, 3);
}
