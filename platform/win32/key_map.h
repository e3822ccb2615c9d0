// Windows key events (console or window) turned into the PC's key codes.
#pragma once

#include <cstdint>

#include "platform/scan_codes.h"

// One key-down event: its virtual key, the character it typed (0 for none) and the
// control-key state as the console gives it (the Alt, Ctrl and Shift flags).
TypedKey MapWindowsKey(uint16_t virtualKey, char32_t ch, uint32_t controlState);
