// Fields echoed in tavtool's messages: control bytes escaped, long texts cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Characters of a field a message shows before it is cut with "…".
inline constexpr std::size_t ShownCharacters = 40;

// The byte as \xNN.
void AppendEscapedByte(std::string& text, unsigned char byte);

// A CP866 field in quotes, as UTF-8: control codes as \xNN, cut after ShownCharacters.
std::string ShownCp866(std::string_view cp866);
// A UTF-8 field in quotes: control codes and bytes that are no UTF-8 as \xNN, cut after
// ShownCharacters.
std::string ShownUtf8(std::string_view utf8);
// The text with every control code as \xNN, so that nothing reaches a terminal raw.
std::string WithoutControls(std::string_view text);
// Characters of UTF-8 text (bytes that begin no sequence are not counted).
std::size_t Utf8Length(std::string_view utf8);
