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

constexpr CursesKeyScan MovementKeys[] = {
    {KEY_UP, ScanCode::Up},       {KEY_DOWN, ScanCode::Down},  {KEY_LEFT, ScanCode::Left},
    {KEY_RIGHT, ScanCode::Right}, {KEY_HOME, ScanCode::Home},  {KEY_FIND, ScanCode::Home},
    {KEY_END, ScanCode::End},     {KEY_SELECT, ScanCode::End}, {KEY_PPAGE, ScanCode::PgUp},
    {KEY_NPAGE, ScanCode::PgDn},  {KEY_IC, ScanCode::Ins},     {KEY_DC, ScanCode::Del},
    {KEY_A1, ScanCode::Home},     {KEY_A3, ScanCode::PgUp},    {KEY_C1, ScanCode::End},
    {KEY_C3, ScanCode::PgDn},
};

// The letter keys as the Russian layout and the Latin one put letters on them, row by row.
constexpr std::u32string_view CyrillicRows[] = {U"йцукенгшщз", U"фывапролд", U"ячсмить"};
constexpr std::string_view LatinRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};

// The curses numbers of the function keys with a modifier, twelve for each: xterm's order.
constexpr KeyModifier FunctionKeyBlocks[] = {
    KeyModifier::None, KeyModifier::Shift, KeyModifier::Ctrl, KeyModifier::Ctrl, KeyModifier::Alt};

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

TypedKey MapAltKey(char32_t ch) {
    char32_t key = Lower(ch);
    for (std::size_t row = 0; row < std::size(CyrillicRows); ++row)
        for (std::size_t i = 0; i < CyrillicRows[row].size(); ++i)
            if (key == CyrillicRows[row][i])
                return AltKey(char32_t(LatinRows[row][i]));
    return AltKey(key);
}

TypedKey MapCursesKey(int key) {
    if (key == KEY_BACKSPACE)
        return CharacterKey(KeyCode::Backspace);
    if (key == KEY_ENTER)
        return CharacterKey(KeyCode::Enter);
    for (const CursesKeyScan& entry : MovementKeys)
        if (entry.key == key)
            return ExtendedScanKey(entry.scan);
    int index = key - KEY_F(1);
    if (index >= 0 && std::size_t(index / 12) < std::size(FunctionKeyBlocks))
        return FunctionKey(index % 12 + 1, FunctionKeyBlocks[index / 12]);
    return {};
}

// The names terminfo gives the cursor keys with a modifier (kRIT5 is Ctrl+Right): the key
// itself, as the escape sequences of these keys are read.
struct ModifiedKeyName {
    std::string_view prefix;
    uint8_t scan;
};
constexpr ModifiedKeyName ModifiedKeyNames[] = {
    {"kUP", ScanCode::Up},     {"kDN", ScanCode::Down},  {"kLFT", ScanCode::Left},
    {"kRIT", ScanCode::Right}, {"kHOM", ScanCode::Home}, {"kEND", ScanCode::End},
    {"kIC", ScanCode::Ins},    {"kDC", ScanCode::Del},   {"kPRV", ScanCode::PgUp},
    {"kNXT", ScanCode::PgDn},
};

TypedKey MapCursesKeyName(std::string_view name) {
    for (const ModifiedKeyName& entry : ModifiedKeyNames) {
        if (!name.starts_with(entry.prefix))
            continue;
        std::string_view modifier = name.substr(entry.prefix.size());
        if (modifier.size() == 1 && modifier[0] >= '2' && modifier[0] <= '8')
            return ExtendedScanKey(entry.scan);
    }
    return {};
}

TypedKey MapTypedCharacter(char32_t ch) {
    if (ch == 127)
        return CharacterKey(KeyCode::Backspace);
    int code = UnicodeToCp866(ch);
    // A character with the meta bit that code page 866 cannot show is Alt with its key;
    // one it can show (the degree sign, the middle dot) stays the character typed.
    if (code < 0 && ch > MetaBit && ch < 2 * MetaBit)
        return MapAltKey(ch - MetaBit);
    if (code < 0 || code > 255)
        return {};
    return CharacterKey(uint8_t(code));
}
