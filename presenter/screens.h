// The presenter's screens: a series in either round, its labels, and the error screen.
#pragma once

#include <string>

#include "common/io_result.h"
#include "presenter/series_layout.h"

// Colours of the standard EGA palette the screens use.
namespace ScreenColor {
inline constexpr int Black = 0, LightBlue = 9, LightRed = 12, Yellow = 14, White = 15;
}

// The two rounds, whose screens differ in the portraits shown and the instruction strip.
enum class Round { Main, Comparative };

// Upper-left corner of a picture on the screen.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// Where position index i (0 to 7) of the main round lies: four in a row, two rows.
ScreenPoint MainPicturePlace(int index);
// Where the k-th remaining portrait (0 to 3) of the comparative round lies: one row.
ScreenPoint ComparativePicturePlace(int k);
// The label box belonging to a picture.
ScreenPoint LabelPlace(ScreenPoint picture);

// The main round's screen of a series (1 to 6): white background, the eight pictures,
// grid and instructions. False when any of the pictures could not be shown; all eight
// are attempted first.
// The first portrait of the run that could not be shown: its file and why, as the PCX
// display gave it (PcxResult) and, when it did not open, the file layer's code.
struct PortraitFailure {
    std::string name;
    int result = 0;
    IoResult openError = IoOk;
};
const PortraitFailure& FirstPortraitFailure();
void ForgetPortraitFailure();
// Keeps the portrait as the first failure unless one is kept already (result a PcxResult).
void NotePortraitFailure(const std::string& name, int result);

bool DrawMainSeries(int series);
// The comparative round's screen: the upper part white, the four remaining pictures in
// a row, grid and instructions; the lower part keeps what it shows.
bool DrawComparativeSeries(int series, const SeriesRemaining& remaining);

// One yellow label box with the mark's label, a light blue strip at its left edge when
// the cursor is on it.
void DrawLabel(ScreenPoint box, PortraitMark mark, bool underCursor);
void DrawMainLabels(const SeriesMarks& marks, int cursor);
void DrawComparativeLabels(const SeriesMarks& marks, const SeriesRemaining& remaining, int cursor);

// The portrait a press at (x, y) lands on: its index on the round's screen (0 to 7 in the
// main round, 0 to 3 in the comparative round), or -1 on the grid, between the rows or
// outside every portrait. A portrait is its 160 x 160 cell, its label included.
int PortraitAt(Round round, int x, int y);

// The "ДАЛЕЕ" button at the right end of the round's instruction strip, beside line 1
// and over the end of line 2 ("End"), which it leaves as it is.
void DrawNextButton(Round round);
// Where a press works the button: the strip's right end from where line 1 ends, so the
// "End" of line 2 counts as well.
bool OnNextButton(Round round, int x, int y);

// "Необходимо ввести" / "два "ДА" и два "НЕТ"" on black.
void DrawErrorScreen();
