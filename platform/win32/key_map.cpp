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

// The scan codes of the letter keys, in the order A to Z.
constexpr uint8_t LetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// F1 to F10 alone, with Shift, with Ctrl and with Alt.
constexpr uint8_t FunctionKeyBase = ScanCode::F1, ShiftFunctionBase = 84, CtrlFunctionBase = 94,
                  AltFunctionBase = 104;
// Alt with 1 to 9, 0, minus and equals.
constexpr uint8_t AltDigitBase = 120, AltMinus = 130, AltEquals = 131;

constexpr WindowsKey Extended(uint8_t scan) {
    return {true, true, scan};
}
constexpr WindowsKey Plain(uint8_t code) {
    return {true, false, code};
}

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

WindowsKey FunctionKey(int index, bool alt, bool ctrl, bool shift) {
    uint8_t base = alt     ? AltFunctionBase
                   : ctrl  ? CtrlFunctionBase
                   : shift ? ShiftFunctionBase
                           : FunctionKeyBase;
    return Extended(uint8_t(base + index));
}

// Alt with a letter, digit, minus or equals: the PC's extended codes for them.
WindowsKey AltKey(uint16_t key) {
    if (key >= 'A' && key <= 'Z')
        return Extended(LetterScan[key - 'A']);
    if (key >= '1' && key <= '9')
        return Extended(uint8_t(AltDigitBase + key - '1'));
    if (key == '0')
        return Extended(uint8_t(AltDigitBase + 9));
    if (key == VK_OEM_MINUS)
        return Extended(AltMinus);
    if (key == VK_OEM_PLUS)
        return Extended(AltEquals);
    return {};
}

} // namespace

WindowsKey MapWindowsKey(uint16_t virtualKey, char32_t ch, uint32_t controlState) {
    if (IsModifierKey(virtualKey))
        return {};
    bool ctrl = (controlState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    bool shift = (controlState & SHIFT_PRESSED) != 0;
    // AltGr arrives as right Alt with left Ctrl and types the layout's third characters.
    bool altGr = (controlState & RIGHT_ALT_PRESSED) != 0 && (controlState & LEFT_CTRL_PRESSED) != 0;
    bool alt = (controlState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0 && !altGr;

    for (const VirtualKeyScan& entry : MovementKeys)
        if (entry.virtualKey == virtualKey)
            return Extended(entry.scan);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10)
        return FunctionKey(virtualKey - VK_F1, alt, ctrl, shift);
    switch (virtualKey) {
    case VK_RETURN:
        return Plain(ctrl ? KeyCode::CtrlEnter : KeyCode::Enter);
    case VK_ESCAPE:
        return Plain(KeyCode::Esc);
    case VK_BACK:
        return Plain(KeyCode::Backspace);
    case VK_TAB:
        return shift ? Extended(15) : Plain(9);
    default:
        break;
    }
    if (alt)
        return AltKey(virtualKey);
    int code = ch == 0 ? -1 : UnicodeToCp866(ch);
    if (code < 0 || code > 255)
        return {};
    return Plain(uint8_t(code));
}
