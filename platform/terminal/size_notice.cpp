// The notice of a terminal too small for the PC screen, in the shell's language.
#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <ncursesw/curses.h>
#include <string>

namespace {

// Keys are not taken while the screen cannot be seen: typing blind could choose anything.
constexpr const wchar_t* SizeLine = L"Окно терминала меньше 80x25 (сейчас %dx%d).";
constexpr const wchar_t* GoOnLine = L"Увеличьте окно, и работа продолжится.";
constexpr const wchar_t* KeysLine = L"Esc - выход, другие клавиши сейчас не принимаются.";
constexpr const wchar_t* PendingLine =
    L"ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ! Вопрос о выходе появится, когда окно станет 80x25. "
    L"Клавиши сейчас не принимаются.";

// Writes text from row on, breaking between words at the terminal's width; the next row.
int WriteWrapped(int row, const std::wstring& text) {
    const std::size_t width = std::size_t(COLS > 0 ? COLS : 1);
    std::size_t start = 0;
    while (start < text.size() && row < LINES) {
        std::size_t length = std::min(width, text.size() - start);
        if (start + length < text.size()) {
            std::size_t space = text.rfind(L' ', start + length);
            if (space != std::wstring::npos && space > start)
                length = space - start;
        }
        mvaddnwstr(row++, 0, text.c_str() + start, int(length));
        start += length;
        while (start < text.size() && text[start] == L' ')
            ++start;
    }
    return row;
}

} // namespace

void DrawSizeNotice(bool exitPending) {
    wchar_t size[96];
    swprintf(size, std::size(size), SizeLine, COLS, LINES);
    attrset(A_NORMAL);
    erase();
    int row = WriteWrapped(0, size);
    if (exitPending) {
        WriteWrapped(row, PendingLine);
    } else {
        row = WriteWrapped(row, GoOnLine);
        WriteWrapped(row, KeysLine);
    }
    refresh();
}
