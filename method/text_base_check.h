// What a text base edited by hand may have gone wrong in: key lines that do not parse, lines
// too long for the report, profiles without a text, sections no profile reaches.
#pragma once

#include <string>
#include <vector>

#include "formats/text_reader.h"

// The widest line the report and the viewer show whole.
inline constexpr std::size_t TextBaseLineWidth = 76;

enum class TextBaseFault {
    KeyDoesNotParse, // subject: the key line
    LineTooLong,     // subject: the line's length in characters
    NoText,          // subject: the key, or the two codes of a vector (no line)
    NeverReached,    // subject: the key line
    EmptySection,    // subject: the key line (another key line follows it at once)
};

struct TextBaseFinding {
    int line = 0; // 1-based; 0 for a profile the whole base lacks
    TextBaseFault fault = TextBaseFault::KeyDoesNotParse;
    std::string subject; // CP866
};

// Reads the base from its start and lists its findings in line order, those of the whole
// base (profiles without a text) last. The profession base has the keys h+. to m-. and 00.;
// the psychoanalysis base profile codes, matched as the report matches them.
std::vector<TextBaseFinding> CheckTextBase(TextReader& base, bool professionMode);
