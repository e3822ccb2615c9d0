// What a text base edited by hand may have gone wrong in: key lines that do not parse, lines
// too long for the report, profiles without a text, sections no profile reaches.
#pragma once

#include <string>
#include <vector>

#include "formats/text_reader.h"

// The widest line the report and the viewer show whole.
inline constexpr std::size_t TextBaseLineWidth = 76;

enum class TextBaseFault {
    KeyDoesNotParse,  // subject: the key line
    LineTooLong,      // subject: the line's length in characters
    NoText,           // subject: the key, or the two codes of a vector (no line)
    NeverReached,     // subject: the key line
    EmptySection,     // subject: the key line (another key line follows it at once)
    BlankSection,     // subject: the key line (only blank lines follow it)
    OnlyCommonText,   // subject: the key; detail: the common key line (line: its line)
    NoShortText,      // subject: the key (no line): its sections have no "&" line
    CharacterPlain,   // subject: the character and its plain form, UTF-8
    CharacterLacking, // subject: the character, UTF-8, written as '?'
    // Compared with the shipped base:
    KeyLineGone,  // subject: the shipped key line; detail: its line there (no line here)
    KeyLineAdded, // subject: the key line
    SharesText,   // subject: the key line; detail: the key lines beside it here, then "|" and
                  // those in the shipped base (either may be empty)
    LostText,     // subject: the key line; detail: its lines of text here, "|", and there
};

struct TextBaseFinding {
    int line = 0; // 1-based; 0 for a profile the whole base lacks
    TextBaseFault fault = TextBaseFault::KeyDoesNotParse;
    std::string subject; // CP866, unless said otherwise above
    std::string detail;
};

// Reads the base from its start and lists its findings in line order, those of the whole
// base (profiles without a text) last. The profession base has the keys h+. to m-. and 00.;
// the psychoanalysis base profile codes, matched as the report matches them.
std::vector<TextBaseFinding> CheckTextBase(TextReader& base, bool professionMode);

// The base edited by hand against the base as shipped: key lines gone or added, key lines that
// now share a text with others (or no longer do), sections that lost lines of text. In the
// edited base's line order, what it lacks last.
std::vector<TextBaseFinding> CompareTextBases(TextReader& edited, TextReader& shipped);
