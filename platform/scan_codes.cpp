// The scan code tables of the function keys and of Alt with a letter or a digit.
#include "platform/scan_codes.h"

namespace {

// F1 to F12 alone, with Shift, with Ctrl and with Alt: F1 to F10 in one block each, F11 and
// F12 added later at the end of the table.
constexpr uint8_t FunctionScan[4][12] = {
    {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134},
    {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136},
    {94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138},
    {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 140},
};

// The scan codes of the letter keys, in the order A to Z.
constexpr uint8_t LetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Alt with the digit row 1 ... 9, 0, minus and equals: 120 to 131.
constexpr char DigitRow[] = "1234567890-=";
constexpr uint8_t FirstDigitRowScan = 120;

// Alt with Backspace, which terminals send as Esc and DEL (or Esc and BS).
constexpr uint8_t BackspaceScan = 14;

} // namespace

TypedKey FunctionKey(int number, KeyModifier modifier) {
    if (number < 1 || number > 12)
        return {};
    return ExtendedScanKey(FunctionScan[int(modifier)][number - 1]);
}

TypedKey AltKey(char32_t latin) {
    if (latin >= U'a' && latin <= U'z')
        latin = latin - U'a' + U'A';
    if (latin >= U'A' && latin <= U'Z')
        return ExtendedScanKey(LetterScan[latin - U'A']);
    for (int i = 0; DigitRow[i] != '\0'; ++i)
        if (latin == char32_t(DigitRow[i]))
            return ExtendedScanKey(uint8_t(FirstDigitRowScan + i));
    if (latin == 127 || latin == 8)
        return ExtendedScanKey(BackspaceScan);
    return {};
}
