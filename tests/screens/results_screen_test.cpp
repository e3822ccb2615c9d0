// The results screen in the headless machine: store, print, return, and their failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "screens/results_screen.h"
#include "shell/current_examination.h"
#include "tests/support/base_fixture.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

using namespace base_fixture;
namespace fs = std::filesystem;

// Keys are strings, so one script entry such as Down + Down + Enter is made by joining them.
const std::string Up = ExtendedKey(ScanCode::Up);
const std::string Down = ExtendedKey(ScanCode::Down);
const std::string Esc = "\x1b";
const std::string Enter = "\r";

// The menu's items stand at rows 14 to 16 from column 42, up to the frame.
std::string MenuItemSeen(std::size_t screen, int item) {
    HeadlessRecallScreen(screen);
    std::string row = ScreenSlice(42, 70, 13 + item);
    // The row is cut at the right side of the frame. On a screen without the menu, find gives npos
    // and erase throws, which fails the test.
    row.erase(row.find("║"));
    // For a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Each test starts with a report on disk and a prepared examination. The tests change PATH to
// choose which lp is found, so the old value is kept here and put back at the end.
class ResultsScreenTest : public BaseFileTest {
  protected:
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::string longLine = std::string(100, 'L');

    void SetUp() override {
        BaseFileTest::SetUp();
        // The lines of 100 and 300 characters are both wider than the screen, and the second also
        // exceeds the 255 characters that a printed line may have.
        WriteFile("tav.RAB", std::string("   Велартон\r\n\r\n"_cp) + longLine + "\r\n" +
                                 std::string(300, 'W') + "\r\n");
        PrepareExamination();
    }
    void TearDown() override {
        // PATH belongs to the whole process, so a changed value would otherwise reach the tests
        // that run after this one.
        setenv("PATH", savedPath.c_str(), 1);
        BaseFileTest::TearDown();
    }
    // Esc leaves the viewer; then each entry is one look at the menu and a key.
    void Run(const std::vector<std::string>& menuKeys) {
        // All keys are queued before the screen is opened, because ShowCurrentResults returns only
        // after the menu has been left.
        HeadlessType(Esc);
        for (const std::string& keys : menuKeys)
            HeadlessType(keys);
        ShowCurrentResults();
        EXPECT_TRUE(WindowStack == nullptr);
        // A key left over means that the screen closed earlier than the script expected.
        EXPECT_TRUE(HeadlessScriptExhausted());
    }
    // The script named lp copies its input to lp-received in the current directory. Its directory
    // goes in front of the old PATH, so it is found first while cat can still be found.
    void CapturingLp() {
        fs::create_directory("bin");
        WriteFile("bin/lp", "#!/bin/sh\ncat > lp-received\n");
        fs::permissions("bin/lp", fs::perms::owner_all);
        setenv("PATH", ((fs::current_path() / "bin").string() + ":" + savedPath).c_str(), 1);
    }
};

TEST_F(ResultsScreenTest, StoreOnceThenAlreadyStored) {
    // An empty base file already exists, so the store does not stop to ask whether to create one.
    WriteFile(BaseFileName, "");
    // Store, store again (the menu opens on the item chosen last), return.
    Run({Down + Enter, Enter, Up + Enter});
    // The file equals one stored record, which shows that the second store added nothing.
    EXPECT_EQ(Bytes(StoredExamination()), ReadFile(BaseFileName));
    EXPECT_FALSE(ExamState.ResultsUnsaved || ExamState.SubjectEntered || ExamState.ResultsReady);
    // Screen 0 is the viewer, and screens 1 to 3 are the menu before each of the three entries.
    ASSERT_EQ(4u, HeadlessScreensSeen());
    EXPECT_EQ("ЗАПИСЬ В БАЗУ +", MenuItemSeen(1, 2));
    // The menu stands on the blue backdrop that covers the whole screen.
    EXPECT_NE(std::string::npos, ScreenRowText(12).find("  КУДА?  "));
    EXPECT_EQ(0x11, AttrAt(5, 5));
    EXPECT_EQ("ЗАПИСЬ В БАЗУ", MenuItemSeen(2, 2));
    EXPECT_EQ(0x0E, AttrAt(42, 15)); // the highlight stayed on the store item
    ASSERT_EQ(1u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[0].find(" УЖЕ ЗАПИСАНО "));
}

TEST_F(ResultsScreenTest, FromTheBrowserTheStoreItemHasNoMarkAndWritesNothing) {
    ExamState.ResultsUnsaved = false;
    Run({Down + Enter, Up + Enter});
    EXPECT_EQ("ЗАПИСЬ В БАЗУ", MenuItemSeen(1, 2));
    ASSERT_EQ(1u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[0].find(" УЖЕ ЗАПИСАНО "));
    EXPECT_FALSE(fs::exists(BaseFileName));
}

TEST_F(ResultsScreenTest, AStoreThatFailsKeepsTheMark) {
    // A directory under the base's name makes the store fail on its file.
    fs::create_directory(BaseFileName);
    // The blank dismisses the error message. That message takes screen 2, so the menu seen again
    // is screen 3.
    Run({Down + Enter, " ", Up + Enter});
    EXPECT_TRUE(SeenOnAnyScreen("НЕ ЗАПИСАНО! ОШИБКА ФАЙЛА tav.BAZ, КОД 21"));
    EXPECT_EQ("ЗАПИСЬ В БАЗУ +", MenuItemSeen(3, 2));
    EXPECT_TRUE(ExamState.ResultsUnsaved);
}

TEST_F(ResultsScreenTest, MissingBaseAnsweredNoKeepsTheMark) {
    // The second Enter answers the question with its preset choice, which is no, so the base file
    // is not created.
    Run({Down + Enter, Enter, Up + Enter});
    EXPECT_TRUE(SeenOnAnyScreen(" БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ? "));
    EXPECT_FALSE(fs::exists(BaseFileName));
    EXPECT_EQ("ЗАПИСЬ В БАЗУ +", MenuItemSeen(3, 2));
}

TEST_F(ResultsScreenTest, ThePrintoutIsTheRuleAndTheReportWithLinesUpTo255) {
    CapturingLp();
    // The menu reopens on the print item, the third and last, so one Down wraps round to the
    // return item at the top.
    Run({Down + Down + Enter, Down + Enter});
    EXPECT_EQ(std::string(60, '_') + "\r\n   Велартон\r\n\r\n" + longLine + "\r\n" +
                  std::string(255, 'W') + "\r\n",
              ReadFile("lp-received"));
    // The viewer showed the long line cut.
    HeadlessRecallScreen(0);
    EXPECT_EQ(std::string(2, 'L') + std::string(76, ' '), ScreenSlice(2, 79, 5));
    EXPECT_EQ(std::string(78, 'W'), ScreenSlice(2, 79, 6));
}

TEST_F(ResultsScreenTest, APrintWithoutLpIsShownAndNothingIsLost) {
    fs::create_directory("bin");
    // PATH holds nothing but an empty directory, so an lp installed on the machine cannot be found
    // either.
    setenv("PATH", (fs::current_path() / "bin").c_str(), 1);
    WriteFile(BaseFileName, "");
    // Print, the message, then store the same examination, and return.
    Run({Down + Down + Enter, " ", Up + Enter, Up + Enter});
    EXPECT_TRUE(SeenOnAnyScreen("НЕТ ПРОГРАММЫ ПЕЧАТИ lp (ПАКЕТ cups-client), КОД 2"));
    EXPECT_EQ(Bytes(StoredExamination()), ReadFile(BaseFileName));
}

TEST_F(ResultsScreenTest, APrinterNotReadyIsShownWithTheSpoolersWords) {
    fs::create_directory("bin");
    // The script reads all its input before it fails, so the print data is taken in full and the
    // failure comes from the exit status and the words on stderr.
    WriteFile("bin/lp",
              "#!/bin/sh\ncat >/dev/null\necho 'lp: Error - No default destination.' >&2\n"
              "exit 1\n");
    fs::permissions("bin/lp", fs::perms::owner_all);
    setenv("PATH", ((fs::current_path() / "bin").string() + ":" + savedPath).c_str(), 1);
    Run({Down + Down + Enter, " ", Up + Up + Enter});
    EXPECT_TRUE(SeenOnAnyScreen("ПРИНТЕР НЕ ГОТОВ: Error - No default destination., КОД 160"));
}

TEST_F(ResultsScreenTest, AMissingReportIsShownWhenPrinting) {
    CapturingLp();
    // The hook's lambda captures nothing, so the counter has to be static. It is set to 0
    // separately because a static keeps its value when the test is repeated in one process.
    static int exits;
    exits = 0;
    ExitProgramHook = [] { ++exits; };
    // Without the report there is no viewer to close, so the keys are typed here directly instead
    // of through Run, which would send Esc first.
    fs::remove("tav.RAB");
    // The viewer's alarm is cancelled; the menu still comes, and printing says why not.
    HeadlessType(Down + Down + Enter);
    HeadlessType(" ");
    HeadlessType(Up + Up + Enter);
    ShowCurrentResults();
    // The hook is cleared before the checks, so it does not stay installed for later tests.
    ExitProgramHook = nullptr;
    EXPECT_EQ(1, exits);
    EXPECT_TRUE(SeenOnAnyScreen("ОШИБКА ЧТЕНИЯ tav.RAB, КОД 2"));
    EXPECT_FALSE(fs::exists("lp-received"));
    EXPECT_TRUE(WindowStack == nullptr);
}

} // namespace
