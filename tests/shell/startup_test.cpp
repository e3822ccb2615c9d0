// Start-up: the title screen and the examination date from the clock or the date window.
#include <gtest/gtest.h>

#include <new>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "shell/exam_state.h"
#include "shell/startup.h"
#include "textui/window_stack.h"

namespace {

class StartupTest : public testing::Test {
  protected:
    void SetUp() override { ExamState = ExamStateRecord{}; }
    void TearDown() override {
        while (WindowStack)
            RestoreScreen();
    }
};

std::string Repeat(const char* text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct ClockCase {
    CalendarDate clock;
    const char* date;
};

TEST_F(StartupTest, DateComesFromTheClockOutsideTheUnsetYears) {
    const ClockCase cases[] = {
        {{2024, 5, 7}, "24/05/07"},  {{1999, 12, 31}, "99/12/31"}, {{1994, 1, 1}, "94/01/01"},
        {{2000, 10, 9}, "00/10/09"}, {{2050, 2, 28}, "50/02/28"},  {{1950, 6, 15}, "50/06/15"},
        {{2094, 3, 11}, "94/03/11"},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(c.date, SettleExamDate(c.clock)) << c.clock.year;
    EXPECT_EQ(0u, HeadlessScreensSeen());
}

TEST_F(StartupTest, UnsetClockAsksForTheDate) {
    HeadlessType("95");
    HeadlessType("3\r");
    HeadlessType("7\r");
    EXPECT_EQ("95/03/07", SettleExamDate({1980, 1, 1}));
    EXPECT_TRUE(WindowStack == nullptr);
    HeadlessRecallScreen(0);
    EXPECT_EQ("╔" + Repeat("═", 14) + " Введите дату " + Repeat("═", 14) + "╗",
              ScreenSlice(33, 76, 10));
    EXPECT_EQ("║ Фоpмат ввода: Год/месяц/день <94/03/11>  ║", ScreenSlice(33, 76, 12));
    EXPECT_EQ(0x1F, AttrAt(35, 12));
    EXPECT_EQ(0x07, AttrAt(33, 10));
    EXPECT_EQ(0x70, AttrAt(50, 10));
    // The input row starts at column 32 of the window: screen column 65, row 13.
    HeadlessRecallScreen(2);
    EXPECT_EQ("95/3", ScreenSlice(65, 68, 13));
}

TEST_F(StartupTest, WrongPartsRestartTheWholeDate) {
    const char* keys[] = {"93", "9\r", "95", "13", "95", "2\r", "0\r",
                          "95", "02",  "32", "95", "02", "31"};
    for (const char* k : keys)
        HeadlessType(k);
    EXPECT_EQ("95/02/31", SettleExamDate({2080, 1, 1}));
    EXPECT_TRUE(HeadlessScriptExhausted());
}

TEST_F(StartupTest, RestartClearsTheInputRow) {
    HeadlessType("95");
    HeadlessType("13");
    HeadlessType("96");
    HeadlessType("01");
    HeadlessType("01");
    EXPECT_EQ("96/01/01", SettleExamDate({2080, 1, 1}));
    // Typed after the month 13 was refused: the row holds the new year only.
    HeadlessRecallScreen(2);
    EXPECT_EQ("        ", ScreenSlice(65, 72, 13));
}

TEST_F(StartupTest, StartShellDrawsTheTitleScreenAndSetsTheState) {
    ExamState.SecondPlan = true;
    ExamState.ProfessionMode = false;
    StartShell();
    EXPECT_EQ("24/05/07", ExamState.Current.date.Text());
    EXPECT_EQ("24/05/07", ExamState.RunDate.Text());
    EXPECT_EQ(1, ExamState.MenuChoice);
    EXPECT_TRUE(ExamState.ProfessionMode);
    EXPECT_FALSE(ExamState.SecondPlan);
    EXPECT_EQ(0x3E, AttrAt(25, 3));
    EXPECT_EQ("Портретный тест Сонди"_cp, std::string_view(Utf8ToCp866(ScreenSlice(26, 46, 3))));
    EXPECT_EQ("╔  ВЕРСИЯ╗", ScreenSlice(2, 11, 10));
    EXPECT_EQ("2.0", ScreenSlice(5, 7, 11));
    EXPECT_EQ(0x7E, AttrAt(5, 11));
    EXPECT_EQ("Велартон", ScreenSlice(11, 18, 18));
    EXPECT_EQ(" Спpавки по телефону ", ScreenSlice(29, 49, 23));
    EXPECT_EQ(0x3F, AttrAt(19, 24));
    // The blue screen of start-up shows between the windows.
    EXPECT_EQ(" ", ScreenSlice(1, 1, 8));
    EXPECT_EQ(0x10, AttrAt(1, 8));
    EXPECT_EQ(0x10, AttrAt(80, 25));
}

} // namespace

namespace {

#ifndef _WIN32
// As an allocation that fails throws (the sanitizers' allocator would abort on an
// impossible size instead), somewhere no handler stands.
void FailToAllocate() {
    throw std::bad_alloc();
}

void FailToAllocateWhereNothingCatches() noexcept {
    // The point: std::terminate, as where no handler stands.
    // cppcheck-suppress throwInNoexceptFunction
    FailToAllocate();
}

// An allocation that fails anywhere ends the shell through the terminate handler: the
// screen handed back, the unsaved examination named as lost.
TEST(ShellFailureTest, AnExceptionNothingCatchesEndsTheShellAndNamesTheLostResults) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto failWith = [](bool unsaved) {
        StartShell();
        ExamState.ResultsUnsaved = unsaved;
        FailToAllocateWhereNothingCatches();
    };
    EXPECT_EXIT(failWith(true), testing::ExitedWithCode(FailureExitCode),
                "работа прервана; результаты обследования не были записаны в базу и потеряны");
    EXPECT_EXIT(failWith(false), testing::ExitedWithCode(FailureExitCode),
                "внутренняя ошибка программы, работа прервана\n$");
}

#endif

} // namespace
