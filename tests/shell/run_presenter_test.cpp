// Menu item 2 as the shell runs it: a stand-in ./mab, the old counts put aside, the screen
// brought back, what the examiner is told when a run gives no results, and the alarm when
// the presenter cannot be started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "shell/exam_state.h"
#include "shell/main_menu.h"
#include "shell/run_presenter.h"
#include "tests/common/test_files.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

// Checks how the shell starts mab, reads its outcome and cleans up, with shell scripts playing mab
// in a headless machine. The fixture draws a known screen, writes an old tav.dat and hooks both
// screen output and program exit; what the hooks see gathers in this shared record, which outlives
// a single test and so is reset in SetUp. Each test then writes its script, calls RunPresenter
// directly or through RunMenuItem, and compares messages, files and the restored screen with what
// SetUp left.
struct {
    std::vector<std::string> shownScreens;
    void (*present)() = nullptr;
    int exitCalls = 0;
    bool stackEmptyAtExit = false;
} watch = {};

// Copies the screen at the moment it is presented, since a message box is gone again by the time
// the call under test returns, then passes on to the present operation it replaced.
void RecordScreen() {
    watch.shownScreens.push_back(ScreenText());
    if (watch.present)
        watch.present();
}

// The stream is a temporary, so the file is closed before its mode is set and before anything runs
// it. The mode is replaced outright: without the executable flag only the owner's read bit
// remains.
void WriteProgram(const std::string& path, const std::string& text, bool executable) {
    std::ofstream(path) << text;
    using std::filesystem::perms;
    std::filesystem::permissions(path, executable ? perms::owner_all : perms::owner_read);
}

class RunPresenterTest : public testing::Test {
  protected:
    std::string before;
    WindowState windowBefore;

    void SetUp() override {
        watch = {};
        // Saved after the reset, which would wipe it, and before the replacement, or RecordScreen
        // would call itself without end.
        watch.present = Machine.present;
        Machine.present = RecordScreen;
        // The exit operation finds the shell's screen back and no window left open.
        ExitProgramHook = [] {
            // The hook returns, so the test goes on after an exit request and can count it. The
            // window stack has to be sampled here, as a later look could not tell whether it was
            // empty at the exit itself.
            ++watch.exitCalls;
            watch.stackEmptyAtExit = WindowStack == nullptr;
        };
        SetTextWindow(1, 1, 80, 25);
        SetTextAttr(0x1E);
        GotoXY(3, 5);
        WriteText("Субъект на месте"_cp);
        // A smaller window and an odd cursor place are left active, so that a restore which brings
        // back only the text, or resets to the full screen, is noticed.
        SetTextWindow(10, 10, 40, 20);
        GotoXY(4, 2);
        before = ScreenText();
        windowBefore = TextWindow;
        std::ofstream("tav.dat") << "counts of the examination before";
    }
    void TearDown() override { ExitProgramHook = nullptr; }

    // Cursor coordinates count from the active window, here the one from 10,10 to 40,20, while
    // AttrAt takes screen coordinates.
    void ExpectScreenAsBefore() {
        EXPECT_EQ(ScreenText(), before);
        EXPECT_EQ(AttrAt(3, 5), 0x1E);
        EXPECT_EQ(TextWindow.left, windowBefore.left);
        EXPECT_EQ(WhereX(), 4);
        EXPECT_EQ(WhereY(), 2);
        EXPECT_EQ(TextAttr(), 0x1E);
        EXPECT_EQ(WindowStack, nullptr);
    }
};

// A file that cannot be opened reads as an empty string, so absence has to be checked separately.
std::string FileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string OldCounts = "counts of the examination before";
const std::string BothRounds(64, '\x01');

TEST_F(RunPresenterTest, RunsMabWithoutOldCountsAndBringsTheScreenBack) {
    // The stand-in notes whether it found old counts, then writes both rounds.
    WriteProgram("mab",
                 "#!/bin/sh\n[ -e tav.dat ] && echo old > seen || echo none > seen\n"
                 "head -c 64 /dev/zero | tr '\\0' '\\1' > tav.dat\n",
                 true);

    EXPECT_TRUE(RunPresenter());

    // SetUp had left a tav.dat, so "none" shows it was out of the way before mab started.
    EXPECT_EQ(FileText("seen"), "none\n");
    EXPECT_EQ(FileText("tav.dat"), BothRounds);
    ExpectScreenAsBefore();
    EXPECT_EQ(watch.exitCalls, 0);
    EXPECT_TRUE(HeadlessSoundLog().empty());
}

TEST_F(RunPresenterTest, ARunWithoutBothRoundsSaysWhyAndLeavesTheExaminationAsItWas) {
    struct Case {
        const char* what;
        const char* script;
        const char* message;
    };
    // An exit status carries only eight bits, so 1006 cannot arrive that way: the script exits
    // with 1 and the number comes from its printed line. A full 64 bytes do not count either when
    // the exit code is 3.
    const Case cases[] = {
        {"no graphics", "printf ' no grsuccess\\n'", "ТЕСТ НЕ ПРОВЕДЕН: НЕТ ГРАФИЧЕСКОГО ЭКРАНА"},
        {"no picture kit", "printf ' no pcxsuccess\\n'",
         "ТЕСТ НЕ ПРОВЕДЕН: НЕТ ГРАФИЧЕСКОГО ЭКРАНА"},
        {"portrait missing",
         ": > tav.dat; printf ' Нет файла\\n'; echo 'ФАЙЛ ПОРТРЕТА r35.pcx: НЕТ ФАЙЛА' >&2",
         "ТЕСТ ПРЕРВАН: НЕ ПРОЧИТАН ФАЙЛ ПОРТРЕТА r35.pcx: НЕТ ФАЙЛА"},
        {"portrait damaged",
         ": > tav.dat; printf ' Нет файла\\n'; echo 'ФАЙЛ ПОРТРЕТА r11.pcx: ПОВРЕЖДЕН ИЛИ НЕ PCX' "
         ">&2",
         "ТЕСТ ПРЕРВАН: НЕ ПРОЧИТАН ФАЙЛ ПОРТРЕТА r11.pcx: ПОВРЕЖДЕН ИЛИ НЕ PCX"},
        {"a portrait not named", ": > tav.dat; printf ' Нет файла'",
         "ТЕСТ ПРЕРВАН: НЕ ПРОЧИТАН ФАЙЛ ПОРТРЕТА"},
        {"tav.dat not written", "printf 'Runtime error 21\\n'; exit 21",
         "ТЕСТ ПРЕРВАН: НЕ ЗАПИСАН tav.dat, КОД 21"},
        {"tav.dat not written with a code past a byte", "printf 'Runtime error 1006\\n'; exit 1",
         "ТЕСТ ПРЕРВАН: НЕ ЗАПИСАН tav.dat, КОД 1006"},
        {"killed in the comparative round", "head -c 32 /dev/zero > tav.dat; kill -9 $$",
         "ТЕСТ ПРЕРВАН: mab ОСТАНОВЛЕН, СИГНАЛ 9"},
        {"stopped by the examiner in the main round",
         ": > tav.dat; printf ' Тест прерван экзаменатором'", "ТЕСТ ПРЕРВАН ЭКЗАМЕНАТОРОМ"},
        {"stopped by the examiner in the comparative round",
         "head -c 32 /dev/zero > tav.dat; printf ' Тест прерван экзаменатором'",
         "ТЕСТ ПРЕРВАН ЭКЗАМЕНАТОРОМ"},
        {"main round only", "head -c 32 /dev/zero > tav.dat",
         "ТЕСТ ПРЕРВАН: РЕЗУЛЬТАТЫ НЕ ЗАПИСАНЫ"},
        {"both rounds but an error exit",
         "head -c 64 /dev/zero > tav.dat; echo 'первая' >&2; "
         "echo 'вторая строка' >&2; exit 3",
         "ТЕСТ ПРЕРВАН: РЕЗУЛЬТАТЫ НЕ ЗАПИСАНЫ, КОД 3"},
        {"a sanitizer's report is not shown", "echo 'ERROR: AddressSanitizer: x' >&2; exit 1",
         "ТЕСТ ПРЕРВАН: РЕЗУЛЬТАТЫ НЕ ЗАПИСАНЫ, КОД 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With an old file the counts must come back; without one the partial file a script wrote
        // must not stay behind.
        for (bool oldFile : {true, false}) {
            // SetUp or the round before has left a tav.dat, which would spoil the case without
            // one.
            std::filesystem::remove("tav.dat");
            if (oldFile)
                std::ofstream("tav.dat") << OldCounts;
            WriteProgram("mab", std::string("#!/bin/sh\n") + c.script + "\n", true);
            ExamState = ExamStateRecord{};
            ExamState.SubjectEntered = true;
            ExamState.MenuChoice = 2;
            watch.shownScreens.clear();
            // Enter takes the screen in the question of where, a space ends the message.
            HeadlessType("\r ");

            RunMenuItem(2);

            EXPECT_TRUE(HeadlessScriptExhausted()) << "the message waits for a key";
            // Stops the test here, because back() on an empty vector is undefined.
            ASSERT_FALSE(watch.shownScreens.empty());
            const std::string& shown = watch.shownScreens.back();
            // The frame on both sides makes the match exact: "КОД 1" cannot pass for "КОД 1006",
            // nor the message without a portrait name for one that has it.
            EXPECT_NE(shown.find(std::string("║ ") + c.message + " ║"), std::string::npos) << shown;
            EXPECT_NE(shown.find("Субъект на месте"), std::string::npos)
                << "over the shell's screen";
            EXPECT_FALSE(ExamState.ResultsReady);
            EXPECT_FALSE(ExamState.ResultsUnsaved);
            EXPECT_EQ(ExamState.MenuChoice, 2);
            if (oldFile)
                EXPECT_EQ(FileText("tav.dat"), OldCounts);
            else
                EXPECT_FALSE(std::filesystem::exists("tav.dat"));
            EXPECT_TRUE(LeftoverTemporaryFiles().empty());
            ExpectScreenAsBefore();
            EXPECT_EQ(watch.exitCalls, 0);
        }
    }
}

TEST_F(RunPresenterTest, PresenterThatCannotStartRaisesTheAlarmOverTheRestoredScreen) {
    struct Case {
        const char* what;
        bool present;
        std::string code;
    };
    // The codes are the system's error numbers for a file that does not exist and for one that may
    // not be executed.
    const Case cases[] = {{"missing", false, "2"}, {"not executable", true, "13"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("mab");
        if (c.present)
            WriteProgram("mab", "#!/bin/sh\n", false);
        std::ofstream("tav.dat") << OldCounts;
        // Cleared for each case, so that the first screen recorded belongs to this run.
        watch.shownScreens.clear();
        watch.exitCalls = 0;

        EXPECT_FALSE(RunPresenter());

        EXPECT_EQ(watch.exitCalls, 1);
        EXPECT_TRUE(watch.stackEmptyAtExit);
        ASSERT_FALSE(watch.shownScreens.empty());
        // The first screen, not the last: the alarm must already stand over the restored screen
        // when it first appears.
        const std::string& alarm = watch.shownScreens.front();
        // The space after the code keeps 2 from matching a longer number such as 21.
        EXPECT_NE(alarm.find("Не могу запустить тест,ошибка " + c.code + " "), std::string::npos)
            << alarm;
        // Around the box the shell's own screen is already back.
        EXPECT_NE(alarm.find("Субъект на месте"), std::string::npos);
        // The old counts return even though mab never ran.
        EXPECT_EQ(FileText("tav.dat"), OldCounts);
        ExpectScreenAsBefore();
    }
}

} // namespace
