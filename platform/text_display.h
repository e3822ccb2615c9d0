// The text screen shown on a terminal or console: what changed since the last showing, the
// cursor, and the notice that stands in while the display is smaller than 80x25; the keys
// typed there come in here. A text backend only paints, measures and delivers keys.
#pragma once

#include <string>
#include <vector>

#include "platform/scan_codes.h"
#include "platform/text_screen.h"

struct TextDisplayHooks {
    // The display's size in cells now.
    void (*measure)(int& columns, int& rows) = nullptr;
    // Paints count cells of a row from a column on, all 0-based.
    void (*paint)(int column, int row, const Cell* cells, int count) = nullptr;
    // Puts the cursor on a cell (0-based) and shows what was painted.
    void (*show)(int column, int row) = nullptr;
    // Clears the display and shows the notice's rows from the top.
    void (*showNotice)(const std::vector<std::wstring>& rows) = nullptr;
    // Makes the display ready for the whole screen again once it is large enough.
    void (*restore)() = nullptr;
};

// Starts showing on the display: nothing counts as shown yet, and a display that is too
// small gets the notice at once.
void AttachTextDisplay(const TextDisplayHooks& hooks);

// Shows the screen: the cells that changed and the cursor, or the notice while too small.
void PresentTextScreen();
// The display lost what it showed (a child program used it): the next showing paints all.
void ForgetShownText();
// Looks at the display's size again: the notice while too small, the screen once it fits,
// and then the question about leaving if one was asked for meanwhile.
void FollowTextDisplaySize();
// A key typed count times. While the display is too small only Esc is taken, as a request
// to leave: due at once when leaving needs no question, else once the display fits again.
void TakeTypedKey(TypedKey key, int count = 1);

// True while a request to leave is due: a backend's wait for keys ends for it.
bool ExitRequestDue();
// Takes the way out that is due, outside the backend's collecting of keys (the key reader
// calls it after each collection); the screen is shown again when the user stays.
void ActOnExitRequest();
