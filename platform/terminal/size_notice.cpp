// The notice of a terminal too small for the PC screen, drawn through curses.
#include "platform/terminal/size_notice.h"

#include <ncursesw/curses.h>

#include "platform/size_notice.h"

void DrawSizeNotice(bool exitPending) {
    attrset(A_NORMAL);
    erase();
    int row = 0;
    for (const std::wstring& text : SizeNoticeRows(COLS, LINES, exitPending))
        mvaddnwstr(row++, 0, text.c_str(), int(text.size()));
    refresh();
}
