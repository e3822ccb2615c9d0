// Manual entry of counts through its grid: signs, the column limit, keys, the file written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "shell/exam_state.h"
#include "shell/manual_entry.h"
#include "tests/common/test_files.h"
#include "textui/window_stack.h"

namespace {

// The grid window's inside: screen columns 8 to 74, rows 13 to 17.
constexpr int InsideLeft = 8, InsideTop = 13, InsideWidth = 67, InsideRows = 5;

std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// Attribute legend of the pictures below.
uint8_t LegendAttr(char code) {
    // The pictures give one letter for each column. The dot used in them has no case of its own
    // and falls to the default.
    switch (code) {
    case 'W':
        return 0x3F; // "+", "-" and counts: white on cyan
    case 'R':
        return 0x40; // the selected count: black on red
    case 'Y':
        return 0x3E; // main-round factor names: yellow
    case 'M':
        return 0x3D; // comparative-round names: light magenta
    case 'k':
        return 0x30; // sign fields: black on cyan
    default:
        return 0x3C; // untouched inside: light red on cyan
    }
}

// The two arrays run in parallel: character c of attrs[r] is the legend letter for column c of
// text[r]. Each attrs string must be exactly 67 long.
struct GridPicture {
    std::string text[InsideRows];
    std::string attrs[InsideRows];
};

// Each factor takes four columns, so eight names take 32, two rounds 64, and three blanks fill the
// row to 67. The attribute rows below keep the same steps; "hy" is the one name with two coloured
// letters.
const std::string NamesRow = Repeat("  h   s   e   hy  k   p   d   m ", 2) + "   ";
const std::string NamesAttrs =
    "..Y...Y...Y...YY..Y...Y...Y...Y...M...M...M...MM..M...M...M...M....";
// The sixteen sign fields are four columns wide and start at inside column 3, two columns to the
// right of the count cells. The last one ends at inside column 66, one short of the frame.
const std::string SignAttrs = ".." + std::string(64, 'k') + ".";
const std::string PlainCounts = Repeat(".WW.", 16) + "...";

void ExpectGrid(const GridPicture& picture, const std::string& when) {
    for (int r = 0; r < InsideRows; ++r) {
        int row = InsideTop + r;
        EXPECT_EQ(picture.text[r], ScreenSlice(InsideLeft, InsideLeft + InsideWidth - 1, row))
            << when << ", inside row " << r + 1;
        // The loop below indexes the picture by column, so a row of the wrong length must stop the
        // check here.
        ASSERT_EQ(std::size_t(InsideWidth), picture.attrs[r].size()) << "picture row " << r + 1;
        for (int c = 0; c < InsideWidth; ++c)
            EXPECT_EQ(LegendAttr(picture.attrs[r][std::size_t(c)]), AttrAt(InsideLeft + c, row))
                << when << ", inside column " << c + 1 << " row " << r + 1;
    }
}

// The count shown in black on red, by its index.
int SelectedIndex() {
    // An even index is a liked count on screen row 13, an odd one a disliked count on row 15, and
    // each pair moves four columns to the right. Index 3 gives x = 8 - 1 + 4 + 3 = 14 and y = 13 -
    // 1 + 3 = 15. The result is -1 if nothing is selected and 99 if more than one count is, so
    // neither can match an expected index.
    int found = -1;
    for (int i = 0; i < 32; ++i) {
        int x = InsideLeft - 1 + 4 * (i / 2) + 3;
        int y = InsideTop - 1 + (i % 2 == 0 ? 1 : 3);
        if (AttrAt(x, y) == 0x40)
            found = found == -1 ? i : 99;
    }
    return found;
}

std::vector<uint8_t> FileBytes(const char* path) {
    // A file that cannot be opened gives an empty vector, which never equals the 64 bytes of a
    // CountFile.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Expected contents of tav.dat: 32 records of two bytes, the count in the first byte and zero in
// the second. {1, 2} sets byte 2 to 2. Records not named stay zero, and an index must be within 0
// to 31.
std::vector<uint8_t> CountFile(std::initializer_list<std::pair<int, int>> records) {
    std::vector<uint8_t> bytes(64, 0);
    for (auto [index, value] : records)
        bytes[std::size_t(2 * index)] = uint8_t(value);
    return bytes;
}

int Count(const std::string& entry) {
    const auto& log = HeadlessSoundLog();
    return int(std::count(log.begin(), log.end(), entry));
}

std::string End() {
    return ExtendedKey(ScanCode::End);
}
std::string Key(uint8_t scan) {
    return ExtendedKey(scan);
}

class ManualEntryTest : public testing::Test {
  protected:
    void SetUp() override {
        ExamState = ExamStateRecord{};
        ExamState.SubjectEntered = true;
        // Fives differ from anything the tests type as a whole, so it shows whether an entry
        // replaced the examination's counts or left them alone.
        ExamState.Counts.fill(5);
    }
    void TearDown() override { EXPECT_EQ(nullptr, WindowStack) << "a window was left open"; }
};

TEST_F(ManualEntryTest, OpensOnZerosWithTheFirstCountSelectedAndEndWritesThem) {
    // A background that the window never draws, so that both the edge of the frame and the
    // restored screen can be recognised.
    std::fill(std::begin(VideoMemory), std::end(VideoMemory), Cell{'x', 0x12});
    HeadlessType(End());
    EXPECT_TRUE(EnterCountsManually());
    EXPECT_EQ("xxxxx", ScreenSlice(5, 9, 13)) << "the screen beneath comes back";

    HeadlessRecallScreen(0);
    EXPECT_EQ("╔" + Repeat("═", 10) + " Факторы. Bвод стрелками и цифрами, выход -END " +
                  Repeat("═", 10) + "╗",
              ScreenSlice(7, 75, 12));
    EXPECT_EQ("╚" + Repeat("═", 67) + "╝", ScreenSlice(7, 75, 18));
    for (int row = 13; row <= 17; ++row) {
        EXPECT_EQ("x║", ScreenSlice(6, 7, row));
        EXPECT_EQ("║x", ScreenSlice(75, 76, row));
    }
    EXPECT_EQ(0x07, AttrAt(7, 12));
    // Columns 18 and 64 are the first and last of the 47-character title, spaces included. The
    // frame has ten line characters on each side of it.
    EXPECT_EQ(0x70, AttrAt(18, 12));
    EXPECT_EQ(0x70, AttrAt(64, 12));
    EXPECT_EQ(0x07, AttrAt(75, 18));
    ExpectGrid({{Repeat(" +0 ", 16) + "   ", NamesRow, Repeat(" -0 ", 16) + "   ",
                 std::string(67, ' '), "  " + Repeat("0   ", 16) + " "},
                {".WR." + Repeat(".WW.", 15) + "...", NamesAttrs, PlainCounts, std::string(67, '.'),
                 SignAttrs}},
               "opening");

    EXPECT_EQ(CountFile({}), FileBytes("tav.dat"));
    // The fives are gone: entry starts from zeros, not from the examination's counts, and a
    // successful End stores what was entered.
    EXPECT_EQ(ChoiceCounts{}, ExamState.Counts);
}

TEST_F(ManualEntryTest, ColumnLimitRefusesADigitWithTheMessageAndSignsFollowTheCounts) {
    // The two counts of a column may add up to 6 at most. With 4 liked, the 3 is refused because 4
    // + 3 = 7, and the later 2 is accepted because 4 + 2 = 6.
    HeadlessType("4");
    HeadlessType(Key(ScanCode::Down) + "3");
    HeadlessTypeAt(100, ""); // a look at the screen while the message is up
    HeadlessType("2");
    HeadlessType(End());
    EXPECT_TRUE(EnterCountsManually());
    // One screen is kept for each batch: 0 at the opening, 1 after the 4, 2 with the message up, 3
    // after it closed and 4 after the 2. The empty batch at 100 ms is what gives screen 2.
    ASSERT_EQ(5u, HeadlessScreensSeen());

    HeadlessRecallScreen(1);
    EXPECT_EQ(" +4 ", ScreenSlice(8, 11, 13));
    EXPECT_EQ("+!  ", ScreenSlice(10, 13, 17));

    HeadlessRecallScreen(2);
    EXPECT_EQ("║ Невернoе значениe! ║", ScreenSlice(31, 52, 12));
    EXPECT_EQ(0x4F, AttrAt(33, 12));
    // A digit over the limit sounds this tone together with its message; the bell is kept for keys
    // that have no meaning in the grid.
    EXPECT_EQ(1, Count("tone 100"));
    EXPECT_EQ(0, Count("bell"));

    // The refused digit left the disliked count at 0, still selected.
    HeadlessRecallScreen(3);
    ExpectGrid(
        {{Repeat(" +4 ", 1) + Repeat(" +0 ", 15) + "   ", NamesRow, Repeat(" -0 ", 16) + "   ",
          std::string(67, ' '), "  +!  " + Repeat("0   ", 15) + " "},
         {PlainCounts, NamesAttrs, ".WR." + Repeat(".WW.", 15) + "...", std::string(67, '.'),
          SignAttrs}},
        "after the refused digit");

    HeadlessRecallScreen(4);
    EXPECT_EQ(" -2 ", ScreenSlice(8, 11, 15));
    EXPECT_EQ("+-! ", ScreenSlice(10, 13, 17));
    EXPECT_EQ(CountFile({{0, 4}, {1, 2}}), FileBytes("tav.dat"));
}

TEST_F(ManualEntryTest, AShorterSignLeavesNoTraceOfTheLongerOneEvenInTheLastColumn) {
    // A new digit replaces the count, so 5 and then 4 leaves 4, and the sign shrinks from "-!!" to
    // "-!". The old third character has to be blanked.
    HeadlessType(Key(ScanCode::Down) + "5");
    HeadlessType("4");
    // Fifteen Rights along the liked row lead from index 0 to index 30, the last column. A count
    // of 6 there gives the longest sign, which fills its field completely.
    HeadlessType(Key(ScanCode::Up) + Repeat(Key(ScanCode::Right), 15) + "6");
    HeadlessType("5");
    HeadlessType(End());
    EXPECT_TRUE(EnterCountsManually());

    HeadlessRecallScreen(1);
    EXPECT_EQ("-!! ", ScreenSlice(10, 13, 17));
    HeadlessRecallScreen(2);
    EXPECT_EQ("-!  ", ScreenSlice(10, 13, 17));

    // "+!!!" under column 16 stands whole inside the frame and nothing has scrolled.
    HeadlessRecallScreen(3);
    ExpectGrid({{Repeat(" +0 ", 15) + " +6 " + "   ", NamesRow, " -4 " + Repeat(" -0 ", 15) + "   ",
                 std::string(67, ' '), "  -!  " + Repeat("0   ", 14) + "+!!! "},
                {Repeat(".WW.", 15) + ".WR." + "...", NamesAttrs, PlainCounts, std::string(67, '.'),
                 SignAttrs}},
               "with +!!! in the last column");
    EXPECT_EQ("║", ScreenSlice(75, 75, 17));
    // If writing the last sign had scrolled the window or the screen, the corner of the frame
    // would no longer be on row 18.
    EXPECT_EQ("╚", ScreenSlice(7, 7, 18));

    HeadlessRecallScreen(4);
    EXPECT_EQ("+!!  ", ScreenSlice(70, 74, 17));
    EXPECT_EQ(CountFile({{1, 4}, {30, 5}}), FileBytes("tav.dat"));
}

struct MoveCase {
    std::string keys;
    // The index expected after these keys. The moves build on one another, so changing one row
    // shifts the expectations of those that follow.
    int selected;
};

TEST_F(ManualEntryTest, ArrowsAndTheLettersOfTheirScanCodesMoveTheSelection) {
    // Left and Right change the index by 2, Up and Down switch within a pair, and at an edge the
    // selection stays. From 3, fourteen Rights give 3 + 28 = 31; from 30, seven Lefts give 16. K,
    // M, H and P have the character codes 4B, 4D, 48 and 50 hex, which are the scan codes of Left,
    // Right, Up and Down.
    const MoveCase moves[] = {
        {Key(ScanCode::Left), 0},
        {Key(ScanCode::Up), 0},
        {Key(ScanCode::Down), 1},
        {Key(ScanCode::Down), 1},
        {Key(ScanCode::Left), 1},
        {Key(ScanCode::Right), 3},
        {"K", 1},
        {"M", 3},
        {"H", 2},
        {"P", 3},
        {"2", 3},
        {Repeat(Key(ScanCode::Right), 14), 31},
        {Key(ScanCode::Right), 31},
        {Key(ScanCode::Down), 31},
        {"H", 30},
        {Key(ScanCode::Right), 30},
        {"3", 30},
        {Repeat(Key(ScanCode::Left), 7), 16},
        {"1", 16},
    };
    for (const MoveCase& m : moves)
        HeadlessType(m.keys);
    // The letter O is 4F hex, the scan code of End, so it finishes the entry as End does.
    HeadlessType("O");
    EXPECT_TRUE(EnterCountsManually());
    // Screen 0 is the grid before the first move, which is why move i is looked up on screen i +
    // 1.
    ASSERT_EQ(std::size(moves) + 1, HeadlessScreensSeen());
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        HeadlessRecallScreen(i + 1);
        EXPECT_EQ(moves[i].selected, SelectedIndex()) << "after move " << i + 1;
    }
    // An arrow stopped at the edge is silent, unlike a key without meaning.
    EXPECT_EQ(0, Count("bell"));
    // Columns 9 to 16 hold the comparative round, records 16 to 31.
    EXPECT_EQ(CountFile({{3, 2}, {16, 1}, {30, 3}}), FileBytes("tav.dat"));
}

TEST_F(ManualEntryTest, EveryOtherKeyRingsTheBellAndChangesNothing) {
    HeadlessType("789a\x1b\r " + Key(ScanCode::F1) + Key(ScanCode::Home) + Key(ScanCode::PgDn));
    HeadlessType(End());
    EXPECT_TRUE(EnterCountsManually());
    // Seven characters, counting Esc, Enter and the space, and three extended keys. 7, 8 and 9
    // ring as well: they are not treated as counts over the limit, so there is no 100 Hz tone.
    EXPECT_EQ(10, Count("bell"));
    EXPECT_EQ(0, Count("tone 100"));
    HeadlessRecallScreen(1);
    EXPECT_EQ(0, SelectedIndex());
    EXPECT_EQ(CountFile({}), FileBytes("tav.dat"));
}

TEST_F(ManualEntryTest, EndPressedDuringTheMessageEndsTheEntryWhenItCloses) {
    HeadlessType("4");
    HeadlessType(Key(ScanCode::Down) + "3");
    // The refused 3 puts the message up at time 0 and it stays for 1060 ms, so End arrives while
    // it is showing. It must not be lost, or the entry would wait for a key that never comes.
    HeadlessTypeAt(500, End());
    EXPECT_TRUE(EnterCountsManually());
    EXPECT_TRUE(HeadlessScriptExhausted());
    EXPECT_EQ(1060u, HeadlessClockMs()) << "nothing waited after the message";
    EXPECT_EQ(CountFile({{0, 4}}), FileBytes("tav.dat"));
}

TEST_F(ManualEntryTest, AKeyTakenByTheMessageIsSpent) {
    HeadlessType("4");
    HeadlessType(Key(ScanCode::Down) + "3");
    // The 2 would fit, since 4 + 2 = 6, so a disliked count still at zero shows that the message
    // swallowed it.
    HeadlessTypeAt(500, "2" + Key(ScanCode::Left));
    HeadlessType(End());
    EXPECT_TRUE(EnterCountsManually());
    EXPECT_EQ(CountFile({{0, 4}}), FileBytes("tav.dat"));
    HeadlessRecallScreen(HeadlessScreensSeen() - 1);
    EXPECT_EQ(1, SelectedIndex());
}

// The message of a failed write, and the grid back after it with the counts as typed.
void ExpectFailureThenGridAsTyped(std::size_t messageScreen, int code) {
    // The caller must type 3 liked and 2 disliked in the first column and dismiss the message with
    // one batch; the next screen seen is then the grid again.
    HeadlessRecallScreen(messageScreen);
    std::string message =
        "Не могу записать tav.dat,ошибка " + std::to_string(code) + "  END - повтор, ESC - выход";
    EXPECT_NE(std::string::npos, ScreenRowText(12).find(message)) << ScreenRowText(12);
    HeadlessRecallScreen(messageScreen + 1);
    EXPECT_EQ(" +3  +0 ", ScreenSlice(8, 15, 13));
    EXPECT_EQ(" -2  -0 ", ScreenSlice(8, 15, 15));
    EXPECT_EQ(1, SelectedIndex()) << "the selection stays where it was";
    EXPECT_EQ("+-  ", ScreenSlice(10, 13, 17));
}

TEST_F(ManualEntryTest, AFailedWriteKeepsTheOldFileAndTheTypedCountsAndEscLeaves) {
    // The file may grow to 16 bytes only: the new file fails, the old one is not touched.
    const std::vector<uint8_t> old = CountFile({{0, 1}, {5, 6}, {31, 2}});
    std::ofstream("tav.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails with EFBIG, the code expected in the message.
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit limit = {}, unlimited = {};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    limit = unlimited;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without special rights.
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limit);

    HeadlessType("3" + Key(ScanCode::Down) + "2" + End());
    HeadlessType(" ");
    HeadlessType("\x1B");
    // The result is kept and checked only after the limit and the signal handler are back, so the
    // checks themselves run under normal conditions.
    bool recorded = EnterCountsManually();
    setrlimit(RLIMIT_FSIZE, &unlimited);
    sigaction(SIGXFSZ, &before, nullptr);

    EXPECT_FALSE(recorded);
    EXPECT_TRUE(HeadlessScriptExhausted());
    // The first four keys are one batch, so screen 0 is the opening grid and screen 1 is already
    // the message.
    ExpectFailureThenGridAsTyped(1, EFBIG);
    EXPECT_EQ(old, FileBytes("tav.dat"));
    EXPECT_TRUE(LeftoverTemporaryFiles().empty()) << "nothing is left beside it";
    ChoiceCounts before5;
    before5.fill(5);
    EXPECT_EQ(before5, ExamState.Counts) << "the examination's counts as they were";
}

TEST_F(ManualEntryTest, AfterAFailedWriteEndTriesAgainAndEscBeforeAnyFailureOnlyRings) {
    // A folder in the file's place until the message is shown.
    std::filesystem::create_directory("tav.dat");
    // The literals are split because a hex escape takes every hex digit after it: "\x1B3" would be
    // read as one character. This Esc comes before any failure, so it rings the bell and does not
    // leave the grid.
    HeadlessType("\x1B"
                 "3" +
                 Key(ScanCode::Down) + "2" + End());
    HeadlessType(" ");
    HeadlessType(End());
    // Both variables are static because the hook below is a lambda without captures. The flag is
    // also reset by hand for each run.
    static bool cleared;
    cleared = false;
    static void (*present)() = nullptr;
    present = Machine.present;
    Machine.present = [] {
        // The folder is removed the first time the failure message is on the screen, so the first
        // End fails and the second one finds the name free.
        if (!cleared && ScreenRowText(12).find("Не могу записать") != std::string::npos)
            cleared = std::filesystem::remove("tav.dat");
        // The machine's own hook still has to run, since this one only adds to it.
        present();
    };
    bool recorded = EnterCountsManually();
    Machine.present = present;

    EXPECT_TRUE(recorded);
    EXPECT_EQ(1, Count("bell")) << "Esc before a failure is refused with the bell";
    ExpectFailureThenGridAsTyped(1, EISDIR);
    EXPECT_EQ(CountFile({{0, 3}, {1, 2}}), FileBytes("tav.dat"));
    // The examination receives the counts after the retry has succeeded; in the test before, where
    // Esc gave up, it kept its fives.
    EXPECT_EQ(3, ExamState.Counts[0]);
    EXPECT_EQ(2, ExamState.Counts[1]);
}

} // namespace
