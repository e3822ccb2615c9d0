// The main menu: item texts, highlight, toggles, refusals and the way out.
#include <gtest/gtest.h>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "shell/exam_state.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

// Runs the menu on the started shell. The examination state, the exit hook and the window stack
// are global, so SetUp resets the state before StartShell, and TearDown closes the windows a test
// leaves open.
class MainMenuTest : public testing::Test {
  protected:
    void SetUp() override {
        ExamState = ExamStateRecord{};
        ExitProgramHook = ExitProgram;
        StartShell();
    }
    void TearDown() override {
        // Each RestoreScreen has to take one window off the stack, or this loop would not end.
        while (WindowStack)
            RestoreScreen();
    }
    // Shows the menu once and takes the item under the highlight.
    void ShowMenu() {
        // Enter is queued first because MainMenu returns only after a choice. The picture is then
        // taken from the last screen seen.
        HeadlessType("\r");
        MainMenu(ExamState.MenuChoice);
        HeadlessRecallScreen(HeadlessScreensSeen() - 1);
    }
};

TEST_F(MainMenuTest, FreshMenuShowsNineItemsAtColumn35Row9) {
    ShowMenu();
    // Nine items between two blank rows and two frame rows make 13 rows, 9 to 21, so item n stands
    // on row 10 + n.
    const char* rows[] = {
        "╔══  ОСНОВНОЕ МЕНЮ  ══╗", "║                     ║", "║ ДАННЫE ОБСЛЕДУЕМОГО ║",
        "║ ПУСК ТЕСТА          ║", "║ ВВОД ДАННЫХ         ║", "║ Профессия           ║",
        "║ ВТОРОЙ ПЛАН  -      ║", "║ РЕЗУЛЬТАТЫ          ║", "║ РАБОТА С БАЗОЙ      ║",
        "║ ОПИСАНИЕ ПРОГРАММЫ  ║", "║ ВЫХОД               ║", "║                     ║",
        "╚═════════════════════╝",
    };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(rows[i], ScreenSlice(35, 57, 9 + i)) << "row " << 9 + i;
    // The Latin E of the first item is part of the screen.
    EXPECT_EQ('E', VideoMemory[10 * 80 + 41].ch);
    // The highlight fills the whole inside of the row, columns 36 to 56, and not just the text.
    // The next item has the ordinary colour.
    EXPECT_EQ(0x0D, AttrAt(36, 11));
    EXPECT_EQ(0x0D, AttrAt(56, 11));
    EXPECT_EQ(0x2F, AttrAt(36, 12));
    EXPECT_EQ(0x07, AttrAt(35, 11));
    EXPECT_EQ(0x70, AttrAt(39, 9));
}

TEST_F(MainMenuTest, MarksAndTogglesFollowTheState) {
    ExamState.SubjectEntered = true;
    ExamState.ResultsReady = true;
    ExamState.SecondPlan = true;
    RunMenuItem(4);
    ShowMenu();
    // The added mark makes the first item three characters longer, so the window grows from 23 to
    // 26 columns and the other items are padded to match.
    EXPECT_EQ("║ ДАННЫE ОБСЛЕДУЕМОГО  + ║", ScreenSlice(35, 60, 11));
    EXPECT_EQ("║ Психоанализ            ║", ScreenSlice(35, 60, 14));
    EXPECT_EQ("║ ВТОРОЙ ПЛАН  +         ║", ScreenSlice(35, 60, 15));
    EXPECT_EQ("║ РЕЗУЛЬТАТЫ  +          ║", ScreenSlice(35, 60, 16));
    // A second run of item 4 turns the mode back, and item 5 turns the second plan off again. The
    // texts are read directly, in CP866, where item n has index n - 1.
    RunMenuItem(4);
    RunMenuItem(5);
    std::array<std::string, MainMenuItems> texts = MainMenuTexts();
    EXPECT_EQ("Профессия"_cp, texts[3]);
    EXPECT_EQ("ВТОРОЙ ПЛАН  -"_cp, texts[4]);
}

TEST_F(MainMenuTest, ArrowsMoveTheHighlightAndEnterChooses) {
    // Both Downs of one batch count here: 1 to 3, then Up to 2. If the second were dropped, the
    // choice would end at 1.
    HeadlessType(ExtendedKey(ScanCode::Down) + ExtendedKey(ScanCode::Down));
    HeadlessType(ExtendedKey(ScanCode::Up) + "\r");
    MainMenu(ExamState.MenuChoice);
    EXPECT_EQ(2, ExamState.MenuChoice);
}

struct RefusalCase {
    int16_t item;
    const char* message;
};

TEST_F(MainMenuTest, ItemsWithoutSubjectOrResultsAnswerWithAMessage) {
    const RefusalCase cases[] = {{2, "НЕТ ДАННЫХ О ОБСЛЕДУЕМОМ"},
                                 {3, "НЕТ ДАННЫХ О ОБСЛЕДУЕМОМ"},
                                 {6, " РЕЗУЛЬТАТОВ ТЕСТА НЕТ "}};
    for (const RefusalCase& c : cases) {
        uint64_t before = HeadlessClockMs();
        // Keys typed during the second go to the box, not to the menu.
        HeadlessTypeAt(before + 10, "x");
        RunMenuItem(c.item);
        // The box lasts 1060 ms, of which 1000 are the sleep counted below. The key typed after 10
        // ms does not shorten it.
        EXPECT_EQ(before + 1060, HeadlessClockMs()) << c.item;
        EXPECT_FALSE(ExamState.ResultsReady);
        EXPECT_FALSE(ExamState.ResultsUnsaved);
        EXPECT_TRUE(HeadlessScriptExhausted());
    }
    // The lambda returns one more than the number of sleeps, so 4 stands for three boxes, one for
    // each refusal.
    EXPECT_EQ(4, [] {
        int boxes = 0;
        for (const std::string& e : HeadlessSoundLog())
            boxes += e == "sleep 1000";
        return boxes + 1;
    }());
}

TEST_F(MainMenuTest, ExitWithoutUnsavedResultsEndsAtOnce) {
    // EXPECT_EXIT runs the call in a child process, so the real exit does not end the test
    // program.
    EXPECT_EXIT(ExitProgram(), testing::ExitedWithCode(0), "");
}

TEST_F(MainMenuTest, ExitWithUnsavedResultsAsksEvenWithTheDatabaseClosed) {
    ExamState.ResultsReady = true;
    ExamState.ResultsUnsaved = true;
    HeadlessType("\x1b");
    ExitProgram();
    // Cancelled: still running, the title screen intact, nothing changed.
    EXPECT_TRUE(ExamState.ResultsUnsaved);
    // The title screen has to be checked before the recall below, which replaces the screen
    // contents with the question.
    EXPECT_EQ("╔  ВЕРСИЯ╗", ScreenSlice(2, 11, 10));
    HeadlessRecallScreen(0);
    EXPECT_NE(std::string::npos,
              ScreenRowText(12).find("ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!    <ESC> - ОТМЕНА ВЫХОДА"));
    // Queued before the child process starts, so that the child finds the answer waiting.
    HeadlessType("y");
    EXPECT_EXIT(ExitProgram(), testing::ExitedWithCode(0), "");
}

TEST_F(MainMenuTest, ExitLeavesTheBlueScreenWithEveryWindowClosed) {
    EXPECT_EXIT(
        {
            MachineHooks hooks = Machine;
            hooks.shutdown = [] {
                // The child can report only through its exit code: 0 if no window is left, each
                // cell is a blank with attribute 0x10 and the text attribute is 0x0F, otherwise 1.
                // The hook is replaced inside the child, so the parent keeps its own.
                bool blue = WindowStack == nullptr;
                for (const Cell& cell : VideoMemory)
                    blue = blue && cell.ch == ' ' && cell.attr == 0x10;
                std::_Exit(blue && TextAttr() == 0x0F ? 0 : 1);
            };
            InstallMachine(hooks);
            ExitProgram();
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
