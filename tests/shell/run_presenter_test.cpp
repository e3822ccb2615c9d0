// Menu item 2 as the shell runs it: a stand-in ./mab, the old counts cleared away, the
// screen brought back, and the alarm when the presenter cannot be started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "shell/run_presenter.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

struct {
    std::vector<std::string> shownScreens;
    void (*present)() = nullptr;
    int exitCalls = 0;
    bool stackEmptyAtExit = false;
} watch = {};

void RecordScreen() {
    watch.shownScreens.push_back(ScreenText());
    if (watch.present)
        watch.present();
}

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
        watch.present = Machine.present;
        Machine.present = RecordScreen;
        // The exit operation finds the shell's screen back and no window left open.
        ExitProgramHook = [] {
            ++watch.exitCalls;
            watch.stackEmptyAtExit = WindowStack == nullptr;
        };
        SetTextWindow(1, 1, 80, 25);
        SetTextAttr(0x1E);
        GotoXY(3, 5);
        WriteText("Субъект на месте"_cp);
        SetTextWindow(10, 10, 40, 20);
        GotoXY(4, 2);
        before = ScreenText();
        windowBefore = TextWindow;
        std::ofstream("tav.dat") << "counts of the examination before";
    }
    void TearDown() override { ExitProgramHook = nullptr; }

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

TEST_F(RunPresenterTest, RunsMabWithoutOldCountsAndBringsTheScreenBack) {
    // The stand-in notes whether it found old counts, then writes its own.
    WriteProgram("mab",
                 "#!/bin/sh\n[ -e tav.dat ] && echo old > seen || echo none > seen\n"
                 "printf 'new' > tav.dat\n",
                 true);

    RunPresenter();

    std::ifstream seen("seen");
    std::string found;
    seen >> found;
    EXPECT_EQ(found, "none");
    std::ifstream counts("tav.dat");
    std::string written;
    counts >> written;
    EXPECT_EQ(written, "new");
    ExpectScreenAsBefore();
    EXPECT_EQ(watch.exitCalls, 0);
    EXPECT_TRUE(HeadlessSoundLog().empty());
}

TEST_F(RunPresenterTest, PresenterThatCannotStartRaisesTheAlarmOverTheRestoredScreen) {
    struct Case {
        const char* what;
        bool present;
        std::string code;
    };
    const Case cases[] = {{"missing", false, "2"}, {"not executable", true, "13"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("mab");
        if (c.present)
            WriteProgram("mab", "#!/bin/sh\n", false);
        std::ofstream("tav.dat") << "counts of the examination before";
        watch.shownScreens.clear();
        watch.exitCalls = 0;

        RunPresenter();

        EXPECT_EQ(watch.exitCalls, 1);
        EXPECT_TRUE(watch.stackEmptyAtExit);
        ASSERT_FALSE(watch.shownScreens.empty());
        const std::string& alarm = watch.shownScreens.front();
        EXPECT_NE(alarm.find("Не могу запустить тест,ошибка " + c.code + " "), std::string::npos)
            << alarm;
        // Around the box the shell's own screen is already back.
        EXPECT_NE(alarm.find("Субъект на месте"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists("tav.dat"));
        ExpectScreenAsBefore();
    }
}

} // namespace
