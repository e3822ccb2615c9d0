// Key tables of the terminal backend.
#include "platform/terminal/key_map.h"

#include <iterator>
#include <ncursesw/curses.h>
#include <string_view>

#include "common/cp866.h"
#include "platform/keyboard.h"

namespace {

struct CursesKeyScan {
    int key;
    uint8_t scan;
};

constexpr CursesKeyScan FunctionKeys[] = {
    {KEY_UP, ScanCode::Up},
    {KEY_DOWN, ScanCode::Down},
    {KEY_LEFT, ScanCode::Left},
    {KEY_RIGHT, ScanCode::Right},
    {KEY_HOME, ScanCode::Home},
    {KEY_FIND, ScanCode::Home},
    {KEY_END, ScanCode::End},
    {KEY_SELECT, ScanCode::End},
    {KEY_PPAGE, ScanCode::PgUp},
    {KEY_NPAGE, ScanCode::PgDn},
    {KEY_IC, ScanCode::Ins},
    {KEY_DC, ScanCode::Del},
    {KEY_A1, ScanCode::Home},
    {KEY_A3, ScanCode::PgUp},
    {KEY_C1, ScanCode::End},
    {KEY_C3, ScanCode::PgDn},
    {KEY_F(1), ScanCode::F1},
    {KEY_F(2), 60},
    {KEY_F(3), 61},
    {KEY_F(4), 62},
    {KEY_F(5), 63},
    {KEY_F(6), 64},
    {KEY_F(7), 65},
    {KEY_F(8), 66},
    {KEY_F(9), 67},
    {KEY_F(10), 68},
};

// The PC's scan codes of the letter rows and the digit row, for Alt with those keys.
constexpr std::string_view LatinRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr uint8_t RowScanCodes[] = {16, 30, 44};
// The same keys as the Russian layout puts letters on them.
constexpr std::u32string_view CyrillicRows[] = {U"йцукенгшщз", U"фывапролд", U"ячсмить"};
constexpr std::string_view DigitRow = "1234567890-=";
constexpr uint8_t FirstDigitScanCode = 120;

char32_t Lower(char32_t ch) {
    if (ch >= U'A' && ch <= U'Z')
        return ch - U'A' + U'a';
    if (ch >= U'А' && ch <= U'Я')
        return ch - U'А' + U'а';
    return ch;
}

// The meta bit on a character: what some terminals send for Alt.
constexpr char32_t MetaBit = 0x80;

} // namespace

TerminalKey MapAltKey(char32_t ch) {
    char32_t key = Lower(ch);
    for (std::size_t row = 0; row < std::size(LatinRows); ++row) {
        for (std::size_t i = 0; i < LatinRows[row].size(); ++i)
            if (key == char32_t(LatinRows[row][i]) || key == CyrillicRows[row][i])
                return {true, true, uint8_t(RowScanCodes[row] + i)};
    }
    for (std::size_t i = 0; i < DigitRow.size(); ++i)
        if (key == char32_t(DigitRow[i]))
            return {true, true, uint8_t(FirstDigitScanCode + i)};
    return {};
}

TerminalKey MapCursesKey(int key) {
    if (key == KEY_BACKSPACE)
        return {true, false, KeyCode::Backspace};
    if (key == KEY_ENTER)
        return {true, false, KeyCode::Enter};
    for (const CursesKeyScan& entry : FunctionKeys)
        if (entry.key == key)
            return {true, true, entry.scan};
    return {};
}

TerminalKey MapTypedCharacter(char32_t ch) {
    if (ch == 127)
        return {true, false, KeyCode::Backspace};
    int code = UnicodeToCp866(ch);
    // A character with the meta bit that code page 866 cannot show is Alt with its key;
    // one it can show (the degree sign, the middle dot) stays the character typed.
    if (code < 0 && ch > MetaBit && ch < 2 * MetaBit)
        return MapAltKey(ch - MetaBit);
    if (code < 0 || code > 255)
        return {};
    return {true, false, uint8_t(code)};
}
