// The character encodings a table is read in: UTF-8, or Windows' Cyrillic code page 1251.
#pragma once

#include <string>
#include <string_view>

// Well-formed UTF-8 throughout (no overlong form, no surrogate, nothing past U+10FFFF).
bool IsUtf8(std::string_view text);
// Text in code page 1251 as UTF-8; its one unassigned code (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view text);
