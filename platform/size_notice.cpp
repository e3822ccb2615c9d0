// The notice of a terminal too small for the PC screen, in the shell's language.
#include "platform/size_notice.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

// Keys are not taken while the screen cannot be seen: typing blind could choose anything.
constexpr const wchar_t* SizeLine = L"Окно терминала меньше 80x25 (сейчас %dx%d).";
constexpr const wchar_t* GoOnLine = L"Увеличьте окно, и работа продолжится.";
constexpr const wchar_t* KeysLine = L"Esc - выход, другие клавиши сейчас не принимаются.";
constexpr const wchar_t* PendingLine =
    L"ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ! Вопрос о выходе появится, когда окно станет 80x25. "
    L"Клавиши сейчас не принимаются.";

// Adds text as rows, breaking between words at width, while fewer than height rows.
void AddWrapped(std::vector<std::wstring>& out, const std::wstring& text, int columns, int rows) {
    const std::size_t width = std::size_t(columns > 0 ? columns : 1);
    std::size_t start = 0;
    while (start < text.size() && int(out.size()) < rows) {
        std::size_t length = std::min(width, text.size() - start);
        if (start + length < text.size()) {
            std::size_t space = text.rfind(L' ', start + length);
            if (space != std::wstring::npos && space > start)
                length = space - start;
        }
        out.push_back(text.substr(start, length));
        start += length;
        while (start < text.size() && text[start] == L' ')
            ++start;
    }
}

} // namespace

std::vector<std::wstring> SizeNoticeRows(int columns, int rows, bool exitPending) {
    wchar_t size[96];
    swprintf(size, std::size(size), SizeLine, columns, rows);
    std::vector<std::wstring> out;
    AddWrapped(out, size, columns, rows);
    if (exitPending) {
        AddWrapped(out, PendingLine, columns, rows);
    } else {
        AddWrapped(out, GoOnLine, columns, rows);
        AddWrapped(out, KeysLine, columns, rows);
    }
    return out;
}
