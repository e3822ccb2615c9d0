// Key tables of the Windows backends: virtual keys to the PC's codes, Alt keys as 0 and
// the scan code the PC's keyboard gives for them.
#include "platform/win32/key_map.h"

#include <windows.h>

#include "common/cp866.h"
#include "platform/keyboard.h"

namespace {

struct VirtualKeyScan {
    uint16_t virtualKey;
    uint8_t scan;
};

constexpr VirtualKeyScan MovementKeys[] = {
    {VK_UP, ScanCode::Up},
    {VK_DOWN, ScanCode::Down},
    {VK_LEFT, ScanCode::Left},
    {VK_RIGHT, ScanCode::Right},
    {VK_HOME, ScanCode::Home},
    {VK_END, ScanCode::End},
    {VK_PRIOR, ScanCode::PgUp},
    {VK_NEXT, ScanCode::PgDn},
    {VK_INSERT, ScanCode::Ins},
    {VK_DELETE, ScanCode::Del},
    {VK_CLEAR, 76},
};

bool IsModifierKey(uint16_t key) {
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
        return true;
    default:
        return false;
    }
}

KeyModifier HeldModifier(bool alt, bool ctrl, bool shift) {
    return alt     ? KeyModifier::Alt
           : ctrl  ? KeyModifier::Ctrl
           : shift ? KeyModifier::Shift
                   : KeyModifier::None;
}

// Alt with a letter, digit, minus or equals: the PC's extended codes for them.
TypedKey AltWithKey(uint16_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return AltKey(char32_t(key));
    if (key == VK_OEM_MINUS)
        return AltKey(U'-');
    if (key == VK_OEM_PLUS)
        return AltKey(U'=');
    return {};
}

} // namespace

TypedKey MapWindowsKey(uint16_t virtualKey, char32_t ch, uint32_t controlState) {
    if (IsModifierKey(virtualKey))
        return {};
    bool ctrl = (controlState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    bool shift = (controlState & SHIFT_PRESSED) != 0;
    // AltGr arrives as right Alt with left Ctrl and types the layout's third characters.
    bool altGr = (controlState & RIGHT_ALT_PRESSED) != 0 && (controlState & LEFT_CTRL_PRESSED) != 0;
    bool alt = (controlState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0 && !altGr;

    for (const VirtualKeyScan& entry : MovementKeys)
        if (entry.virtualKey == virtualKey)
            return ExtendedScanKey(entry.scan);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return FunctionKey(virtualKey - VK_F1 + 1, HeldModifier(alt, ctrl, shift));
    switch (virtualKey) {
    case VK_RETURN:
        return CharacterKey(ctrl ? KeyCode::CtrlEnter : KeyCode::Enter);
    case VK_ESCAPE:
        return CharacterKey(KeyCode::Esc);
    case VK_BACK:
        return alt ? AltKey(KeyCode::Backspace) : CharacterKey(KeyCode::Backspace);
    case VK_TAB:
        return shift ? ExtendedScanKey(15) : CharacterKey(9);
    default:
        break;
    }
    if (alt)
        return AltWithKey(virtualKey);
    int code = ch == 0 ? -1 : UnicodeToCp866(ch);
    if (code < 0 || code > 255)
        return {};
    return CharacterKey(uint8_t(code));
}
