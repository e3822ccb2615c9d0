// Drawing of the series screens, the labels, the button and the error screen, and what a
// press on them lands on.
#include "presenter/screens.h"

#include <array>
#include <cstdlib>
#include <span>

#include "platform/file.h"
#include "platform/graphics.h"
#include "platform/pcx.h"
#include "presenter/texts.h"

namespace {

// Paints the series screens at fixed pixel positions and maps a press back to a portrait or the
// button with the same position functions, so the layout constants steer both drawing and hit
// testing. A series drawing clears its area, tries its pictures, and adds grid and instructions
// only if they were all shown. Labels and button must be drawn after that, since the clearing and
// the white strip would erase them. Picture drawing shares one piece of state, the first failure,
// which outlives a screen until it is forgotten.
inline constexpr int CellWidth = 160;
// Ten pixels more than a cell, which leaves a gap for the horizontal line: the upper row takes y 0
// to 159, the lower row starts at 170 and ends at 329, just above the line at 330.
inline constexpr int MainRowPitch = 170;
inline constexpr int LabelOffsetX = 130;
inline constexpr int LabelOffsetY = 140;
inline constexpr int LabelWidth = 30;
inline constexpr int LabelHeight = 20;
inline constexpr int CursorStripWidth = 3;
// Keeps the text clear of the cursor strip, which ends at offset 3, and still fits three 8-pixel
// characters: 5 + 24 = 29 of the 30 pixels.
inline constexpr int LabelTextInset = 5;

// The black lines between the cells: x of the verticals, y of each round's horizontals.
inline constexpr std::array<int, 3> GridColumns = {160, 320, 480};
inline constexpr std::array<int, 2> MainGridRows = {160, 330};
inline constexpr std::array<int, 1> ComparativeGridRows = {160};
inline constexpr int MainGridBottom = 330;
inline constexpr int ComparativeGridBottom = 160;

// The white strip of the two instruction lines.
struct Strip {
    int top = 0;
    int bottom = 0;
};
inline constexpr Strip MainStrip = {332, SurfaceHeight - 1};
inline constexpr Strip ComparativeStrip = {162, 190};
inline constexpr int InstructionLeft = 10;
inline constexpr int GlyphSize = 8;

// The button: a yellow box of one text row at the strip's right edge, above "End".
inline constexpr int NextButtonLeft = 588;
inline constexpr int NextButtonHeight = 10;
inline constexpr int NextButtonTextInset = 6;
// Line 1 ends here; from here on the strip's right end is the button's to press.
inline constexpr int NextButtonReachLeft =
    InstructionLeft + int(InstructionLine1.size()) * GlyphSize;
static_assert(NextButtonLeft + NextButtonTextInset + int(NextButtonLabel.size()) * GlyphSize <=
              SurfaceWidth);
static_assert(NextButtonReachLeft <= NextButtonLeft);

// An empty name means that no failure is kept.
PortraitFailure firstFailure;

bool ShowPortrait(int series, int index, ScreenPoint place) {
    // The index counts from 0 but file names count from 1: series 2, index 3 gives "r24.pcx".
    std::string name = PortraitFileName(series, index + 1);
    int result = DisplayPcxFile(name.c_str(), place.x, place.y);
    if (result != PcxResult::Ok)
        NotePortraitFailure(name, result);
    return result == PcxResult::Ok;
}

// Black lines 3 pixels thick between the cells.
void DrawGrid(int verticalBottom, std::span<const int> rows) {
    SetDrawColor(ScreenColor::Black);
    for (int x : GridColumns)
        DrawThickLine(x, 0, x, verticalBottom);
    for (int y : rows)
        DrawThickLine(0, y, SurfaceWidth - 1, y);
}

// The two instruction lines on the white strip.
void DrawInstructions(Strip strip) {
    SetDrawColor(ScreenColor::Black);
    SetFillColor(ScreenColor::White);
    FillBar(0, strip.top, SurfaceWidth - 1, strip.bottom);
    DrawText(InstructionLeft, strip.top, InstructionLine1, 1);
    DrawText(InstructionLeft, strip.top + 10, InstructionLine2, 1);
}

Strip StripOf(Round round) {
    return round == Round::Main ? MainStrip : ComparativeStrip;
}

// A grid line is 3 pixels wide: the line's own and one on each side. (Below the verticals'
// ends there are no cells to tell apart.)
bool OnGridLine(int x, int y, std::span<const int> rows) {
    for (int column : GridColumns)
        if (std::abs(x - column) <= 1)
            return true;
    for (int row : rows)
        if (std::abs(y - row) <= 1)
            return true;
    return false;
}

// The right and lower edges are left out, so x = 160 belongs to the second cell alone. The width
// also serves as the height because the cells are square.
bool InCell(ScreenPoint place, int x, int y) {
    return x >= place.x && x < place.x + CellWidth && y >= place.y && y < place.y + CellWidth;
}

} // namespace

// Index 5 is column 1 of the second row, so it gives (160, 170), and its label box starts at (290,
// 310).
ScreenPoint MainPicturePlace(int index) {
    return {(index % 4) * CellWidth, (index / 4) * MainRowPitch};
}

ScreenPoint ComparativePicturePlace(int k) {
    return {k * CellWidth, 0};
}

ScreenPoint LabelPlace(ScreenPoint picture) {
    return {picture.x + LabelOffsetX, picture.y + LabelOffsetY};
}

const PortraitFailure& FirstPortraitFailure() {
    return firstFailure;
}

void ForgetPortraitFailure() {
    firstFailure = {};
}

// The first portrait that failed, with the reason a file that did not open gives.
void NotePortraitFailure(const std::string& name, int result) {
    if (!firstFailure.name.empty())
        return;
    firstFailure = {name, result, IoOk};
    if (result == PcxResult::CannotOpen) {
        // The display result says only that opening failed, so the file is opened once more to get
        // the file layer's code. If this try succeeds, the code stays IoOk and the handle is
        // closed again.
        FileHandle file;
        firstFailure.openError = OpenFile(file, name, FileAccess::Read);
        if (firstFailure.openError == IoOk) [[maybe_unused]]
            IoResult closed = CloseFile(file);
    }
}

bool DrawMainSeries(int series) {
    SetFillColor(ScreenColor::White);
    FillBar(0, 0, SurfaceWidth - 1, SurfaceHeight - 1);
    bool allShown = true;
    // The call stands to the left of &&, so one failed picture does not keep the later ones from
    // being tried.
    for (int i = 0; i < SeriesPortraits; ++i)
        allShown = ShowPortrait(series, i, MainPicturePlace(i)) && allShown;
    if (!allShown)
        return false;
    DrawGrid(MainGridBottom, MainGridRows);
    DrawInstructions(MainStrip);
    return true;
}

// Place and file use different numbers: with remaining = {1, 3, 4, 6}, k = 2 shows position index
// 4, file digit 5, at x = 320.
bool DrawComparativeSeries(int series, const SeriesRemaining& remaining) {
    SetFillColor(ScreenColor::White);
    FillBar(0, 0, SurfaceWidth - 1, ComparativeStrip.bottom);
    bool allShown = true;
    for (int k = 0; k < RemainingCount; ++k)
        allShown = ShowPortrait(series, remaining[k], ComparativePicturePlace(k)) && allShown;
    if (!allShown)
        return false;
    DrawGrid(ComparativeGridBottom, ComparativeGridRows);
    DrawInstructions(ComparativeStrip);
    return true;
}

// Repaints the whole box, so drawing it again with underCursor false removes the strip.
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
    // Marks are looked up by position index in the series, while the cursor counts places in the
    // row, 0 to 3.
    for (int k = 0; k < RemainingCount; ++k)
        DrawLabel(LabelPlace(ComparativePicturePlace(k)), marks[remaining[k]], k == cursor);
}

int PortraitAt(Round round, int x, int y) {
    bool main = round == Round::Main;
    // Lines are ruled out first because they overlap the cells: x = 159 lies in the first cell but
    // gives -1. The cast gives both arms one type, as the two arrays differ in length.
    if (OnGridLine(x, y, main ? std::span<const int>(MainGridRows) : ComparativeGridRows))
        return -1;
    int count = main ? SeriesPortraits : RemainingCount;
    // In the main round y 162 to 169 lies in no cell and falls through to -1.
    for (int i = 0; i < count; ++i)
        if (InCell(main ? MainPicturePlace(i) : ComparativePicturePlace(i), x, y))
            return i;
    return -1;
}

void DrawNextButton(Round round) {
    int top = StripOf(round).top;
    SetFillColor(ScreenColor::Yellow);
    FillBar(NextButtonLeft, top, SurfaceWidth - 1, top + NextButtonHeight - 1);
    SetDrawColor(ScreenColor::Black);
    DrawText(NextButtonLeft + NextButtonTextInset, top + 1, NextButtonLabel, 1);
}

bool OnNextButton(Round round, int x, int y) {
    Strip strip = StripOf(round);
    return x >= NextButtonReachLeft && x < SurfaceWidth && y >= strip.top && y <= strip.bottom;
}

void DrawErrorScreen() {
    SetFillColor(ScreenColor::Black);
    // Covers the full surface. DrawComparativeSeries repaints only down to row 190, so below that
    // it does not remove this black.
    FillBar(0, 0, SurfaceWidth - 1, SurfaceHeight - 1);
    SetDrawColor(ScreenColor::LightRed);
    DrawText(60, 110, ErrorLine1, 4);
    SetDrawColor(ScreenColor::LightBlue);
    DrawText(80, 160, ErrorLine2, 3);
}
