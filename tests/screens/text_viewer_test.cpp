// The text viewer in the headless machine: the page, the arrows at both ends, Esc.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "platform/keyboard.h"
#include "screens/text_viewer.h"
#include "tests/support/base_fixture.h"
#include "tests/support/system_calls.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

using base_fixture::WriteFile;

const std::string Up = ExtendedKey(ScanCode::Up);
const std::string Down = ExtendedKey(ScanCode::Down);
const std::string PgUp = ExtendedKey(ScanCode::PgUp);
const std::string PgDn = ExtendedKey(ScanCode::PgDn);
const std::string Home = ExtendedKey(ScanCode::Home);
const std::string End = ExtendedKey(ScanCode::End);
const std::string Esc = "\x1b";

// Each line ends in CR LF, and a count of 0 gives an empty string, which is how the paging table
// gets its empty file.
std::string NumberedLines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n)
        text += "line " + std::to_string(n) + "\r\n";
    return text;
}

// The inside of the text window starts at column 2, row 2.
std::string ShownRow(int insideRow) {
    // Columns 2 to 79 are the 78 columns inside the frame. Inside row 1 is screen row 2, so inside
    // row 18 is screen row 19.
    return ScreenSlice(2, 79, insideRow + 1);
}

std::string Trimmed(std::string text) {
    // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased and a blank row compares equal to "".
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int Tones(int hz) {
    int n = 0;
    for (const std::string& entry : HeadlessSoundLog())
        n += entry == "tone " + std::to_string(hz);
    return n;
}

// Types each key as its own batch (one key a look at the screen), then Esc.
void View(const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        HeadlessType(key);
    // Everything is queued before the viewer starts, because ViewTextFile returns only when it is
    // closed. Esc is a batch of its own, so the last screen seen shows the effect of all the keys
    // before it.
    HeadlessType(Esc);
    ViewTextFile("tav.doc");
}

TEST(TextViewerTest, ShowsTheStatusLineAndTheFirstPage) {
    WriteFile("tav.doc", NumberedLines(20));
    View({});
    EXPECT_TRUE(WindowStack == nullptr);
    // The window is already closed here, so the page is read from the screen kept at the first
    // look for a key.
    HeadlessRecallScreen(0);
    EXPECT_EQ("↑↓,PgUp,PgDn,Home,End-пpосмотp текста   ESC -конец",
              Trimmed(ScreenSlice(16, 79, 24)));
    EXPECT_EQ(0x3F, AttrAt(16, 24));
    EXPECT_EQ("line 1", Trimmed(ShownRow(1)));
    EXPECT_EQ("line 18", Trimmed(ShownRow(18)));
    // Twenty lines against a page of 18: the row under the page must stay blank.
    EXPECT_EQ("", Trimmed(ShownRow(19)));
    EXPECT_EQ(0x1E, AttrAt(2, 2));
}

struct PagingCase {
    const char* name;
    int lines;
    std::vector<std::string> keys;
    int firstShown; // the line on the first row at the end; 0 for an empty page
    // Number of 50 Hz tones expected. An arrow or a page key that cannot move the page gives one;
    // End on the last page gives none.
    int edgeBeeps;
};

TEST(TextViewerTest, ArrowsAndPageKeysMoveThePageAndBeepAtTheEnds) {
    std::vector<std::string> downs22(22, Down);
    std::vector<std::string> downs23(23, Down);
    // A page key moves by 18 lines and stops at the ends. With 40 lines PgDn goes from 1 to 19,
    // then to 23 instead of 37 without a beep, and only the third one beeps. With 599 lines End
    // shows 582 first, and PgUp goes back to 564.
    const PagingCase cases[] = {
        {"18 lines: Down cannot move", 18, {Down, Down}, 1, 2},
        {"18 lines: Up on the first page", 18, {Up}, 1, 1},
        {"40 lines: 22 Downs reach line 23", 40, downs22, 23, 0},
        {"40 lines: one Down more beeps", 40, downs23, 23, 1},
        {"40 lines: down and back up", 40, {Down, Down, Up}, 2, 0},
        {"empty file", 0, {Down, Up}, 0, 2},
        {"40 lines: PgDn a page", 40, {PgDn}, 19, 0},
        {"40 lines: PgDn twice stops at the last page", 40, {PgDn, PgDn}, 23, 0},
        {"40 lines: PgDn on the last page beeps", 40, {PgDn, PgDn, PgDn}, 23, 1},
        {"40 lines: PgDn, Down, PgUp", 40, {PgDn, Down, PgUp}, 2, 0},
        {"40 lines: PgUp on the first page beeps", 40, {PgUp}, 1, 1},
        {"40 lines: End", 40, {End}, 23, 0},
        {"40 lines: End then Home", 40, {End, Home}, 1, 0},
        {"599 lines: End, PgUp", 599, {End, PgUp}, 564, 0},
        {"10 lines: PgDn and End stay", 10, {PgDn, End}, 1, 1},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new machine: the tones are counted over the whole sound log, and the
        // last screen is found by the number of screens seen.
        InstallHeadless();
        WriteFile("tav.doc", NumberedLines(c.lines));
        View(c.keys);
        // The screen as Esc was typed.
        HeadlessRecallScreen(HeadlessScreensSeen() - 1);
        if (c.firstShown == 0) {
            EXPECT_EQ("", Trimmed(ShownRow(1)));
        } else {
            EXPECT_EQ("line " + std::to_string(c.firstShown), Trimmed(ShownRow(1)));
            int lastShown = std::min(c.firstShown + 17, c.lines);
            EXPECT_EQ("line " + std::to_string(lastShown),
                      Trimmed(ShownRow(lastShown - c.firstShown + 1)));
            EXPECT_EQ("", Trimmed(ShownRow(lastShown - c.firstShown + 2)));
        }
        EXPECT_EQ(c.edgeBeeps, Tones(50));
    }
}

TEST(TextViewerTest, KeysTypedAheadAreDiscarded) {
    WriteFile("tav.doc", NumberedLines(40));
    View({Down + Down + Down});
    HeadlessRecallScreen(HeadlessScreensSeen() - 1);
    EXPECT_EQ("line 2", Trimmed(ShownRow(1)));
}

TEST(TextViewerTest, ALongLineIsShownCutTo80Characters) {
    std::string longLine;
    for (int i = 0; i < 100; ++i)
        longLine += char('A' + i % 26);
    WriteFile("tav.doc", longLine + "\r\nnext\r\n");
    View({});
    HeadlessRecallScreen(0);
    // 80 characters in a window 78 wide: the last two wrap onto the next row.
    EXPECT_EQ(longLine.substr(0, 78), ShownRow(1));
    // Characters 79 and 80 are "AB". The exact match also shows that the other 20 characters of
    // the line are dropped rather than wrapped.
    EXPECT_EQ(longLine.substr(78, 2), Trimmed(ShownRow(2)));
    EXPECT_EQ("next", Trimmed(ShownRow(3)));
}

TEST(TextViewerTest, OrdinaryKeysBeepAndEscClosesOtherExtendedKeysAreIgnored) {
    WriteFile("tav.doc", NumberedLines(5));
    const std::string saved = ScreenText();
    View({"x", ExtendedKey(ScanCode::Ins)});
    // "x" and Esc beep at 100 Hz; Ins neither beeps nor moves the page.
    EXPECT_EQ(2, Tones(100));
    // The last 100 Hz tone, the one for Esc, is followed by exactly two more log entries.
    EXPECT_EQ("tone 100", HeadlessSoundLog()[HeadlessSoundLog().size() - 3]);
    EXPECT_TRUE(WindowStack == nullptr);
    EXPECT_EQ(saved, ScreenText());
    EXPECT_TRUE(HeadlessScriptExhausted());
}

TEST(TextViewerTest, AMissingFileRaisesTheAlarmAndACancelledExitReturnsAtOnce) {
    static int exits;
    // The counter is static so that the lambda can use it without a capture, and it therefore has
    // to be set to zero by hand.
    exits = 0;
    ExitProgramHook = [] { ++exits; };
    std::vector<std::string> shown;
    base_fixture::WatchTimedMessages();
    // No key is typed: reading one would stop the test.
    ViewTextFile("tav.doc");
    ExitProgramHook = nullptr;
    EXPECT_EQ(1, exits);
    ASSERT_EQ(1u, base_fixture::TimedMessages().size());
    EXPECT_NE(std::string::npos, base_fixture::TimedMessages()[0].find("НЕТ ФАЙЛА tav.doc"));
    EXPECT_TRUE(WindowStack == nullptr);
}

TEST(TextViewerTest, AFileThatCannotBeReadIsShownWithItsCode) {
    // The makers return void because ASSERT_TRUE, used for the FIFO, leaves its function with a
    // plain return.
    struct Case {
        const char* name;
        void (*make)();
        const char* shown;
    };
    // Reading /dev/zero never reaches an end, and opening a FIFO for reading normally waits for a
    // writer. A viewer that simply read them would hang the test, so both must be refused with the
    // code a directory gives.
    const Case cases[] = {
        {"a directory", [] { std::filesystem::create_directory("tav.doc"); }, "КОД 21"},
        {"an endless device", [] { std::filesystem::create_symlink("/dev/zero", "tav.doc"); },
         "КОД 21"},
        {"a FIFO", [] { ASSERT_TRUE(MakeFifo("tav.doc")); }, "КОД 21"},
        // Opens, then fails on the first read.
        {"a failing disk",
         [] {
             WriteFile("tav.doc", "text\r\n");
             InjectFileFaultOn(FileOperation::Read, 1, IoResult{EIO});
         },
         "КОД 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static int exits;
        exits = 0;
        ExitProgramHook = [] { ++exits; };
        // Clears what the case before left behind. For the symbolic link this removes the link and
        // not the device it points to.
        std::filesystem::remove_all("tav.doc");
        c.make();
        // This message waits for a key, unlike the one for a missing file. The exhausted script
        // below proves that the space was taken.
        HeadlessType(" ");
        ViewTextFile("tav.doc");
        // Disarms the fault so that it cannot reach later file operations.
        InjectFileFault(0, IoOk);
        ExitProgramHook = nullptr;
        EXPECT_EQ(0, exits);
        EXPECT_NE(std::string::npos, base_fixture::LastWaitRow().find(
                                         std::string("ОШИБКА ЧТЕНИЯ tav.doc, ") + c.shown));
        EXPECT_TRUE(WindowStack == nullptr);
        EXPECT_TRUE(HeadlessScriptExhausted());
    }
}

TEST(TextViewerTest, TheNameIsCutToNineCharacters) {
    // The file exists only under the first nine characters of the name asked for, so its text can
    // appear only if ".txt" was cut off.
    WriteFile("long_name", "cut name\r\n");
    HeadlessType(Esc);
    ViewTextFile("long_name.txt");
    HeadlessRecallScreen(0);
    EXPECT_EQ("cut name", Trimmed(ShownRow(1)));
}

} // namespace
