// The PC keyboard's scan codes of the keys that arrive as 0 and a code: one table for every
// backend.
#pragma once

#include <cstdint>

// What a key gives: a character code, or (extended) 0 and a scan code.
struct TypedKey {
    bool valid = false;
    bool extended = false;
    uint8_t code = 0;
};

constexpr TypedKey CharacterKey(uint8_t code) {
    return {true, false, code};
}
constexpr TypedKey ExtendedScanKey(uint8_t scan) {
    return {true, true, scan};
}

// The modifier held with a function key; Alt before Ctrl before Shift when several are.
enum class KeyModifier { None, Shift, Ctrl, Alt };

// F1 to F12 (number 1 to 12) with a modifier; invalid for any other number.
TypedKey FunctionKey(int number, KeyModifier modifier);
// Alt with the key of a Latin letter (either case), a digit, minus, equals or Backspace (127
// or 8); invalid for any other character.
TypedKey AltKey(char32_t latin);
