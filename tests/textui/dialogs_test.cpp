// Dialogs: the message box, number input and the vertical menu, driven by scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

// Drives the dialogs on the headless platform. A dialog returns only when it is done, so each test
// queues its keys first, calls the dialog, and then reads the result, the screen, the sound log or
// the simulated clock. What a dialog showed while open is gone by then and is read from a recorded
// screen instead. Tests that loop over cases install the platform anew each time, because beeps
// and screens are counted per case.
const std::string Up = ExtendedKey(ScanCode::Up);
const std::string Down = ExtendedKey(ScanCode::Down);

// Entries are compared whole, so "tone 100" does not count "tone 1000".
int CountOf(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (const std::string& e : log)
        n += e == entry;
    return n;
}

struct BoxCase {
    std::size_t textLength;
    int firstColumn;
    int lastColumn;
};

TEST(MessageBoxTest, GeometryFollowsTheTextWithAMinimumWidth) {
    // The width is the text plus 4 (two frame columns and a space on each side), but at least 13:
    // 51 letters give columns 15 to 69, which is 55, while 3 and 9 letters both give 36 to 48.
    const BoxCase cases[] = {{51, 15, 69}, {3, 36, 48}, {9, 36, 48}, {10, 35, 48}};
    for (const BoxCase& c : cases) {
        InstallHeadless();
        HeadlessType("x");
        std::string text(c.textLength, 'T');
        uint8_t key = 0;
        MessageBox(true, key, text);
        SCOPED_TRACE(c.textLength);
        EXPECT_EQ('x', key);
        EXPECT_TRUE(WindowStack == nullptr);
        EXPECT_EQ(" ", ScreenSlice(c.firstColumn, c.firstColumn, 10)) << "closed again";
        ASSERT_EQ(1u, HeadlessScreensSeen());
        // The box is closed by now; recalling the one recorded screen brings it back for the
        // checks below.
        HeadlessRecallScreen(0);
        EXPECT_EQ("╔", ScreenSlice(c.firstColumn, c.firstColumn, 10));
        EXPECT_EQ("╗", ScreenSlice(c.lastColumn, c.lastColumn, 10));
        EXPECT_EQ("╚", ScreenSlice(c.firstColumn, c.firstColumn, 14));
        EXPECT_EQ("╝", ScreenSlice(c.lastColumn, c.lastColumn, 14));
        EXPECT_EQ(" ", ScreenSlice(c.firstColumn - 1, c.firstColumn - 1, 10));
        EXPECT_EQ(" ", ScreenSlice(c.lastColumn + 1, c.lastColumn + 1, 14));
        // The slice is the text's length plus 2, so it takes in the space on either side of the
        // text.
        EXPECT_EQ(" " + text + " ",
                  ScreenSlice(c.firstColumn + 1, c.firstColumn + int(text.size()) + 2, 12));
        EXPECT_EQ(0x4F, AttrAt(c.firstColumn + 2, 12));
        EXPECT_EQ(0x17, AttrAt(c.firstColumn, 10));
        EXPECT_NE(std::string::npos, ScreenRowText(10).find(" ВНИМАНИЕ! "));
    }
}

TEST(MessageBoxTest, WithoutWaitingItStaysASecondAndKeepsTheLastKeyTyped) {
    // Both key times fall within the second the box stays. The last byte typed wins: an extended
    // key is a 0 and then its scan code, so key ends as the code of Left.
    HeadlessTypeAt(300, "ab");
    HeadlessTypeAt(600, ExtendedKey(ScanCode::Left));
    uint8_t key = 'z';
    MessageBox(false, key, "msg");
    EXPECT_EQ(ScanCode::Left, key);
    EXPECT_EQ(1060u, HeadlessClockMs());
    EXPECT_EQ(1, CountOf(HeadlessSoundLog(), "tone 100"));
}

TEST(MessageBoxTest, NoKeyLeavesKeyUnchanged) {
    uint8_t key = 'q';
    MessageBox(false, key, "msg");
    EXPECT_EQ('q', key);
}

TEST(MessageBoxTest, WaitingForAKeyLeavesTheArrowsScanCode) {
    HeadlessType(Down);
    uint8_t key = 0;
    MessageBox(true, key, "msg");
    EXPECT_EQ(ScanCode::Down, key);
}

struct NumberCase {
    const char* keys;
    int maxDigits;
    int value;
    int beeps;
};

TEST(ReadNumberTest, DigitsEnterAndRefusedKeys) {
    // Reading ends by itself once maxDigits digits are in, as with "95"; a shorter number needs
    // Enter, which also beeps. Enter alone gives 0.
    const NumberCase cases[] = {
        {"95", 2, 95, 0},
        {"7\r", 2, 7, 1},
        {"a12", 2, 12, 1},
        {"\r", 2, 0, 1},
        {"1234", 4, 1234, 0},
        {"9\r", 4, 9, 1},
        // An extended key beeps for its 0, then its scan code counts as a character:
        // Alt+B (scan code 48) enters the digit 0.
        {"\x00\x30"
         "5",
         2, 5, 1},
    };
    for (const NumberCase& c : cases) {
        InstallHeadless();
        // The case that begins with a 0 byte would measure as an empty C string, so its length of
        // 3 is given outright.
        std::string keys(c.keys, c.keys[0] == 0 ? 3 : std::char_traits<char>::length(c.keys));
        HeadlessType(keys);
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(c.value, ReadNumber(c.maxDigits));
        EXPECT_EQ(c.beeps, CountOf(HeadlessSoundLog(), "tone 100"));
        // Nothing may be left in the script, or the number ended before its last key.
        EXPECT_TRUE(HeadlessScriptExhausted());
    }
}

TEST(ReadNumberTest, EchoesDigitsAtTheCursor) {
    GotoXY(10, 3);
    HeadlessType("42");
    ReadNumber(2);
    EXPECT_EQ("42", ScreenSlice(10, 11, 3));
}

class VerticalMenuTest : public testing::Test {
  protected:
    std::string items[9] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    // The menu changes its choice argument in place, so the parameter serves as both the start and
    // the result. The keys go after any that the test has already queued.
    int16_t Run(int16_t choice, const std::string& keys) {
        HeadlessType(keys);
        VerticalMenu(choice, 35, 9, 9, 0, 2, 15, 13, items, " MENU ");
        return choice;
    }
};

TEST_F(VerticalMenuTest, HighlightWrapsBothWays) {
    EXPECT_EQ(9, Run(1, Up + "\r"));
    EXPECT_EQ(1, Run(9, Down + "\r"));
    EXPECT_EQ(3, Run(1, Down + Down + "\r"));
}

TEST_F(VerticalMenuTest, ALetterSwallowsKeysUpToTheNextExtendedKey) {
    // The x swallows this Enter, Down ends the swallowing and moves from 2 to 3, and the Enter
    // from Run accepts. Had the first Enter counted, the result would be 2.
    HeadlessType("x\r");
    HeadlessType(Down);
    EXPECT_EQ(3, Run(2, "\r"));
}

TEST_F(VerticalMenuTest, ChoiceIsClampedToTheItems) {
    EXPECT_EQ(1, Run(0, "\r"));
    EXPECT_EQ(9, Run(12, "\r"));
    // A line feed accepts the choice just as a carriage return does.
    EXPECT_EQ(1, Run(-5, "\n"));
}

TEST_F(VerticalMenuTest, DrawsItemsWithTheHighlightAndRestoresTheScreen) {
    Run(2, "\r");
    EXPECT_TRUE(WindowStack == nullptr);
    EXPECT_EQ(" ", ScreenSlice(35, 35, 9));
    HeadlessRecallScreen(0);
    // M = 6 (" MENU "): the window is 10 wide and 13 high.
    EXPECT_EQ("╔  MENU  ╗", ScreenSlice(35, 44, 9));
    EXPECT_EQ("║        ║", ScreenSlice(35, 44, 10));
    EXPECT_EQ("║ one    ║", ScreenSlice(35, 44, 11));
    EXPECT_EQ("║ two    ║", ScreenSlice(35, 44, 12));
    // Item n stands in row 10 + n, so the ninth is in row 19. A spare row above and below the
    // items and the two frame rows make up the 13.
    EXPECT_EQ("║ nine   ║", ScreenSlice(35, 44, 19));
    EXPECT_EQ("╚════════╝", ScreenSlice(35, 44, 21));
    EXPECT_EQ(0x2F, AttrAt(36, 11));
    EXPECT_EQ(0x2F, AttrAt(43, 11));
    // The highlight is colour 13 on 0 and covers the full inner width, columns 36 to 43, not just
    // the letters.
    EXPECT_EQ(0x0D, AttrAt(36, 12));
    EXPECT_EQ(0x0D, AttrAt(43, 12));
    EXPECT_EQ(0x07, AttrAt(35, 12));
}

TEST(AlarmTest, ShowsTheTextSoundsFifteenRisingTonesAndCallsTheExit) {
    static int exits;
    // The counter is static so that the hook can reach it without a capture, and it is set to 0
    // here because it would keep its value if the test were repeated.
    exits = 0;
    ExitProgramHook = [] { ++exits; };
    Alarm("broken");
    // The hook is global, so it is taken out again before any later test can run into it.
    ExitProgramHook = nullptr;
    EXPECT_EQ(1, exits);
    std::vector<std::string> tones;
    for (const std::string& e : HeadlessSoundLog())
        if (e.rfind("tone ", 0) == 0)
            tones.push_back(e);
    // One tone of 100 comes first, then the fifteen of the alarm, from 100 at index 1 to 1500 at
    // index 15.
    ASSERT_EQ(16u, tones.size());
    EXPECT_EQ("tone 100", tones[0]);
    EXPECT_EQ("tone 100", tones[1]);
    EXPECT_EQ("tone 1500", tones[15]);
}

TEST(LineInputTest, BackspaceEscAndTheCut) {
    // Backspace turns abc and d into abd, and Esc then drops the whole line. Without that the cut
    // to 2 would leave "ab" instead of the first two of the three letters typed next.
    HeadlessTypeText("abc\bd");
    HeadlessType("\x1b");
    HeadlessTypeText("ЖИВ\r");
    EXPECT_EQ("ЖИ"_cp, ReadLineCut(2));
}

} // namespace
