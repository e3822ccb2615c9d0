// The escape sequences of the usual terminals, read by their form.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/escape_sequence.h"

namespace {

// One row of the table: terminal only labels a failure, the other fields are the input and what
// the parser must return.
struct Case {
    const char* terminal;
    // Only the bytes behind Esc, since the parser is not given the Esc itself.
    std::string afterEsc;
    SequenceEnd end;
    // Rows with another end carry 0 here, which is not compared.
    int scan; // the extended key's scan code, for SequenceEnd::Key
};

// Cursor and editing keys keep their scan code under a modifier: "[1;5C" gives 77 for Ctrl+Right,
// the code of Right itself. Function keys have a separate range for each modifier instead: F1 is
// 59, Shift+F1 84 and Ctrl+F1 94, so Ctrl+F5 is 94 + 4 = 98.
TEST(EscapeSequence, UsualFormsOfEveryKeyAndTheirModifiers) {
    // The numbers before "~" have a gap: F5 is 15 but F6 is 17, so one fixed offset cannot turn
    // them into scan codes. Incomplete is for a beginning that more bytes may still finish, so
    // "[[" must not be given up as Unknown. Unknown is a whole sequence with no key for it, and
    // NotSequence means the first byte opens no sequence.
    const Case cases[] = {
        {"xterm cursor mode", "[A", SequenceEnd::Key, 72},
        {"xterm application mode", "OB", SequenceEnd::Key, 80},
        {"xterm Ctrl+Right", "[1;5C", SequenceEnd::Key, 77},
        {"xterm Left", "OD", SequenceEnd::Key, 75},
        {"xterm Home", "[H", SequenceEnd::Key, 71},
        {"xterm End", "OF", SequenceEnd::Key, 79},
        {"xterm Shift+End", "[1;2F", SequenceEnd::Key, 79},
        {"tmux and screen Home", "[1~", SequenceEnd::Key, 71},
        {"tmux and screen End", "[4~", SequenceEnd::Key, 79},
        {"rxvt Home", "[7~", SequenceEnd::Key, 71},
        {"rxvt End", "[8~", SequenceEnd::Key, 79},
        {"Ins", "[2~", SequenceEnd::Key, 82},
        {"Del", "[3~", SequenceEnd::Key, 83},
        {"PgUp", "[5~", SequenceEnd::Key, 73},
        {"PgDn", "[6~", SequenceEnd::Key, 81},
        {"xterm Ctrl+PgDn", "[6;5~", SequenceEnd::Key, 81},
        {"rxvt Shift+Ins", "[2$", SequenceEnd::Key, 82},
        {"xterm F1", "OP", SequenceEnd::Key, 59},
        {"xterm F4", "OS", SequenceEnd::Key, 62},
        {"xterm Shift+F1", "[1;2P", SequenceEnd::Key, 84},
        {"old xterm Ctrl+F2", "O5Q", SequenceEnd::Key, 95},
        {"rxvt F1", "[11~", SequenceEnd::Key, 59},
        {"F5", "[15~", SequenceEnd::Key, 63},
        {"F6", "[17~", SequenceEnd::Key, 64},
        {"F10", "[21~", SequenceEnd::Key, 68},
        {"xterm Alt+F10", "[21;3~", SequenceEnd::Key, 113},
        {"xterm Ctrl+F5", "[15;5~", SequenceEnd::Key, 98},
        {"rxvt Shift+F3", "[13$", SequenceEnd::Key, 86},
        {"rxvt Ctrl+F1", "[11^", SequenceEnd::Key, 94},
        {"Linux console F1", "[[A", SequenceEnd::Key, 59},
        {"Linux console F5", "[[E", SequenceEnd::Key, 63},
        {"nothing yet", "", SequenceEnd::Incomplete, 0},
        {"CSI begun", "[", SequenceEnd::Incomplete, 0},
        {"CSI parameters", "[1;5", SequenceEnd::Incomplete, 0},
        {"SS3 begun", "O", SequenceEnd::Incomplete, 0},
        {"Linux console begun", "[[", SequenceEnd::Incomplete, 0},
        {"Shift+Tab", "[Z", SequenceEnd::Unknown, 0},
        {"focus in", "[I", SequenceEnd::Unknown, 0},
        {"bracketed paste", "[200~", SequenceEnd::Unknown, 0},
        {"a private mode report", "[?1;2c", SequenceEnd::Unknown, 0},
        {"keypad 5", "[E", SequenceEnd::Unknown, 0},
        {"an unknown number", "[99~", SequenceEnd::Unknown, 0},
        {"SS3 keypad Enter", "OM", SequenceEnd::Unknown, 0},
        {"Alt+x", "x", SequenceEnd::NotSequence, 0},
        {"Esc then a digit", "5", SequenceEnd::NotSequence, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.terminal) + ": ESC " + c.afterEsc);
        SequenceParse parse = ParseEscapeSequence(c.afterEsc);
        EXPECT_EQ(c.end, parse.end);
        // For the other ends the contents of parse.key are left unchecked.
        if (c.end == SequenceEnd::Key) {
            EXPECT_TRUE(parse.key.valid);
            EXPECT_TRUE(parse.key.extended);
            EXPECT_EQ(c.scan, parse.key.code);
        }
    }
}

} // namespace
