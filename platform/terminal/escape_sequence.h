// Escape sequences of the usual terminals, read by their form rather than by TERM's entry.
#pragma once

#include <string_view>

#include "platform/scan_codes.h"

enum class SequenceEnd {
    Incomplete,  // more bytes may still come
    Key,         // a key of the PC's keyboard
    Unknown,     // a whole sequence that stands for no PC key: dropped
    NotSequence, // an Esc with an ordinary character behind it
};

struct SequenceParse {
    SequenceEnd end = SequenceEnd::Incomplete;
    TypedKey key;
};

// The bytes that followed an Esc: CSI (Esc [) and SS3 (Esc O) forms of the cursor keys,
// Home, End, Ins, Del, PgUp, PgDn and F1 to F12 as xterm, rxvt, the Linux console, tmux and
// screen send them, with or without modifiers.
SequenceParse ParseEscapeSequence(std::string_view afterEsc);
