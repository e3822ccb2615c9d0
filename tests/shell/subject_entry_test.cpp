// Subject entry through its window: surname, age and sex rules, the question, the flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/cp866.h"
#include "platform/headless/headless.h"
#include "platform/text_screen.h"
#include "shell/exam_state.h"
#include "shell/main_menu.h"
#include "shell/subject_entry.h"
#include "textui/window_stack.h"

namespace {

constexpr const char* FallbackSurname = "ЯКОВЛЕВ Я Я";

std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// One inside row of the 80-column window: the text, blanks up to 78 cells, the side frames.
std::string Inside(const std::string& utf8) {
    std::size_t cells = 0;
    for (char c : utf8)
        cells += (uint8_t(c) & 0xC0) != 0x80;
    return "║" + utf8 + std::string(78 - cells, ' ') + "║";
}

int RefusalBeeps() {
    const auto& log = HeadlessSoundLog();
    return int(std::count(log.begin(), log.end(), "tone 100"));
}

class SubjectEntryTest : public testing::Test {
  protected:
    void SetUp() override { ExamState = ExamStateRecord{}; }
    void TearDown() override { EXPECT_EQ(nullptr, WindowStack) << "a window was left open"; }

    // A surname line, then a surname the rule accepts and the rest of the entry. After an
    // accepted first line the second goes to the age prompt, which beeps through it until
    // its Enter, so the age tells which of the two surnames was taken.
    static void TypeSurnameThenTheRest(const std::string& utf8) {
        HeadlessTypeText(utf8 + "\r");
        HeadlessTypeText(std::string(FallbackSurname) + "\r");
        HeadlessTypeText("35");
        HeadlessTypeText("М");
        HeadlessTypeText("\r");
    }
    static std::string StoredSurname() { return Cp866ToUtf8(ExamState.Current.surname.View()); }
};

struct SurnameCase {
    const char* typed;
    const char* stored; // what a passing rule keeps; nullptr when the text is refused
};

TEST_F(SubjectEntryTest, SurnameRuleAcceptsOnlyCapitalsEndingInTwoSpacedInitials) {
    const SurnameCase cases[] = {
        {"ИВАНОВ А Н", "ИВАНОВ А Н"},
        {"А Б В", "А Б В"},
        {"  Ю Я", "  Ю Я"},
        {"  ПЕТРОВ   А Н", "  ПЕТРОВ   А Н"},
        {"ИВАНОВ А. Н.", nullptr},
        {"Иванов А Н", nullptr},
        {"ИВАНОВ А н", nullptr},
        {"ИВАНОВ АН", nullptr},
        {"ИВАНОВА Н", nullptr}, // one initial only
        {"ИВАНОВ А Н ", nullptr},
        {"ИВАНОВ A Н", nullptr}, // Latin A
        {"ИВАНОВ Ё Н", nullptr}, // Ё lies outside А to Я
        {"ИВАНОВ-ПЕТРОВ А Н", nullptr},
        {" А Б", nullptr},
        {"", nullptr},
        // 25 characters: the rule judges the first 20.
        {"АААААААААААААААА Б ВГДЕЖЗ", "АААААААААААААААА Б В"},
        {"ААААААААААААААААААААА Б В", nullptr},
    };
    for (const SurnameCase& c : cases) {
        InstallHeadless();
        ExamState = ExamStateRecord{};
        TypeSurnameThenTheRest(c.typed);
        EnterSubject();
        bool accepted = c.stored != nullptr;
        EXPECT_EQ(accepted ? c.stored : FallbackSurname, StoredSurname()) << c.typed;
        EXPECT_EQ(accepted ? 0 : 35, ExamState.Current.age) << c.typed;
        EXPECT_TRUE(HeadlessScriptExhausted()) << c.typed;
    }
}

TEST_F(SubjectEntryTest, WindowShowsEachPromptAndClearsARefusedSurname) {
    HeadlessTypeText("иванов а н\r");
    HeadlessTypeText("ИВАНОВ А Н\r");
    HeadlessTypeText("41");
    HeadlessTypeText("Ж");
    HeadlessTypeText("после болезни\r");
    EnterSubject();
    EXPECT_EQ(std::string(80, ' '), ScreenRowText(5)) << "the screen beneath is back";

    const std::string frame = Inside("");
    const std::string surnamePrompt = "  ФАМИЛИЯ  <ИВАНОВ А Н>: ";
    const std::string field = Repeat("░", 20);

    ASSERT_EQ(5u, HeadlessScreensSeen());
    HeadlessRecallScreen(0);
    EXPECT_EQ("╔" + Repeat("═", 28) + " ДАННЫЕ ОБСЛЕДУЕМОГО " + Repeat("═", 29) + "╗",
              ScreenRowText(5));
    EXPECT_EQ(Inside(surnamePrompt + field), ScreenRowText(6));
    for (int row = 7; row <= 12; ++row)
        EXPECT_EQ(frame, ScreenRowText(row)) << row;
    EXPECT_EQ(0x1E, AttrAt(2, 6));
    EXPECT_EQ(0x1E, AttrAt(79, 12));
    EXPECT_EQ(0xF7, AttrAt(1, 5));
    EXPECT_EQ(0x7F, AttrAt(30, 5));
    EXPECT_EQ(0x7F, AttrAt(50, 5));
    EXPECT_EQ(0xF7, AttrAt(51, 5));

    // The refused line is gone: the prompt stands alone on a fresh row 1.
    HeadlessRecallScreen(1);
    EXPECT_EQ(Inside(surnamePrompt + field), ScreenRowText(6));
    EXPECT_EQ(frame, ScreenRowText(7));

    HeadlessRecallScreen(2);
    EXPECT_EQ(Inside(surnamePrompt + "ИВАНОВ А Н" + "░░░░░░░░░░"), ScreenRowText(6));
    EXPECT_EQ(Inside("  ВОЗРАСТ: "), ScreenRowText(7));
    HeadlessRecallScreen(3);
    EXPECT_EQ(Inside("  ВОЗРАСТ: 41"), ScreenRowText(7));
    EXPECT_EQ(Inside("  ПОЛ (М/Ж) "), ScreenRowText(8));
    HeadlessRecallScreen(4);
    EXPECT_EQ(Inside("  ПОЛ (М/Ж) Ж"), ScreenRowText(8));
    EXPECT_EQ(Inside("ДОПОЛНИТЕЛЬНАЯ ИНФОРМАЦИЯ (1 СТРОКА)"), ScreenRowText(9));
    EXPECT_EQ(frame, ScreenRowText(10));

    EXPECT_EQ("ИВАНОВ А Н", StoredSurname());
    EXPECT_EQ(41, ExamState.Current.age);
    EXPECT_EQ(0x86, ExamState.Current.sex);
    EXPECT_EQ("после болезни", Cp866ToUtf8(ExamState.Current.info.View()));
    EXPECT_EQ(1, RefusalBeeps()) << "the refused surname beeps once";
}

TEST_F(SubjectEntryTest, InfoKeepsTheFirstEightyCharactersOfItsLine) {
    std::string line;
    for (int i = 0; i < 100; ++i)
        line += char('0' + i % 10);
    HeadlessTypeText("ИВАНОВ А Н\r");
    HeadlessTypeText("41");
    HeadlessTypeText("Ж");
    HeadlessTypeText(line + "\r");
    EnterSubject();
    EXPECT_EQ(line.substr(0, 80), ExamState.Current.info.View());
}

TEST_F(SubjectEntryTest, ARefusedLineThatWrappedIsClearedWhole) {
    // 25 prompt cells and 110 typed ones run over the 78-column row, 57 onto the next.
    HeadlessTypeText(std::string(110, 'x') + "\r");
    HeadlessTypeText("ИВАНОВ А Н\r");
    HeadlessTypeText("41");
    HeadlessTypeText("Ж");
    HeadlessTypeText("\r");
    EnterSubject();
    HeadlessRecallScreen(1);
    EXPECT_EQ(Inside("  ФАМИЛИЯ  <ИВАНОВ А Н>: " + Repeat("░", 20)), ScreenRowText(6));
    EXPECT_EQ(Inside(""), ScreenRowText(7));
    HeadlessRecallScreen(2);
    EXPECT_EQ(Inside("  ВОЗРАСТ: "), ScreenRowText(7));
}

struct AgeCase {
    const char* keys;
    int age;
    int beeps;
};

TEST_F(SubjectEntryTest, AgeEndsOnEnterOrOnceItPassesTwelve) {
    // Ctrl+Enter (10) is no Enter: it beeps and the age goes on.
    const AgeCase cases[] = {
        {"35", 35, 0},   {"12\r", 12, 1}, {"125", 125, 0}, {"\r", 0, 1},    {"7\r", 7, 1},
        {"129", 129, 0}, {"1x3", 13, 1},  {"0013", 13, 0}, {"1\n3", 13, 1},
    };
    for (const AgeCase& c : cases) {
        InstallHeadless();
        ExamState = ExamStateRecord{};
        HeadlessTypeText("ИВАНОВ А Н\r");
        // The sex key follows the age in the same burst: it must not be taken as age input.
        HeadlessTypeText(std::string(c.keys) + "Ж");
        HeadlessTypeText("\r");
        EnterSubject();
        EXPECT_EQ(c.age, ExamState.Current.age) << c.keys;
        EXPECT_EQ(0x86, ExamState.Current.sex) << c.keys;
        EXPECT_EQ(c.beeps, RefusalBeeps()) << c.keys;
        EXPECT_TRUE(HeadlessScriptExhausted()) << c.keys;
    }
}

TEST_F(SubjectEntryTest, SexTakesOnlyCapitalCyrillicEmAndZhe) {
    HeadlessTypeText("ИВАНОВ А Н\r");
    HeadlessTypeText("40");
    // Lower-case м, Latin M, Latin m and Enter are refused; М is taken.
    HeadlessTypeText("мMm\rМ");
    HeadlessTypeText("\r");
    EnterSubject();
    EXPECT_EQ(0x8C, ExamState.Current.sex);
    EXPECT_EQ(4, RefusalBeeps());
    HeadlessRecallScreen(3);
    EXPECT_EQ("  ПОЛ (М/Ж) М", ScreenSlice(2, 14, 8));
}

TEST_F(SubjectEntryTest, EnteringASubjectStartsTheExaminationAfresh) {
    // The date of a record loaded from the database gives way to the date of the run.
    ExamState.RunDate.Assign("24/05/07");
    ExamState.Current.date.Assign("94/03/11");
    ExamState.ResultsReady = true;
    HeadlessTypeText("ИВАНОВ А Н\r");
    HeadlessTypeText("40");
    HeadlessTypeText("М");
    HeadlessTypeText("\r");
    EnterSubject();
    EXPECT_TRUE(ExamState.SubjectEntered);
    EXPECT_FALSE(ExamState.ResultsReady);
    EXPECT_FALSE(ExamState.ResultsUnsaved);
    EXPECT_EQ("24/05/07", ExamState.Current.date.View());
    EXPECT_EQ("", ExamState.Current.info.View());
    std::array<std::string, MainMenuItems> items = MainMenuTexts();
    EXPECT_EQ("ДАННЫE ОБСЛЕДУЕМОГО  +"_cp, items[0]);
    EXPECT_EQ("РЕЗУЛЬТАТЫ"_cp, items[5]);
}

TEST_F(SubjectEntryTest, UnsavedResultsAreGivenUpOnlyAfterTheQuestion) {
    auto pendingResults = [] {
        ExamState = ExamStateRecord{};
        ExamState.SubjectEntered = true;
        ExamState.ResultsReady = true;
        ExamState.ResultsUnsaved = true;
        ExamState.Current.surname.Assign("ПЕТРОВ П П"_cp);
        ExamState.Counts[0] = 4;
    };

    pendingResults();
    HeadlessType("\x1b");
    EnterSubject();
    HeadlessRecallScreen(0);
    EXPECT_EQ(" ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!   <ESC> - ОТМЕНА ВВОДА ", ScreenSlice(17, 67, 12));
    EXPECT_TRUE(ExamState.SubjectEntered);
    EXPECT_TRUE(ExamState.ResultsReady);
    EXPECT_TRUE(ExamState.ResultsUnsaved);
    EXPECT_EQ("ПЕТРОВ П П", StoredSurname());
    EXPECT_EQ(4, ExamState.Counts[0]);
    EXPECT_EQ(1, RefusalBeeps()) << "only the box's own beep";

    pendingResults();
    HeadlessType(" ");
    HeadlessTypeText("ИВАНОВ А Н\r");
    HeadlessTypeText("40");
    HeadlessTypeText("М");
    HeadlessTypeText("\r");
    EnterSubject();
    EXPECT_EQ("ИВАНОВ А Н", StoredSurname());
    EXPECT_TRUE(ExamState.SubjectEntered);
    EXPECT_FALSE(ExamState.ResultsReady);
    EXPECT_FALSE(ExamState.ResultsUnsaved);
}

} // namespace
