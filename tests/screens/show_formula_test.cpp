// F1 in the browser: the formula file byte for byte, its window, its printout, and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/show_formula.h"
#include "shell/exam_state.h"
#include "tests/browser/browser_screen.h"
#include "tests/method/formula_example.h"

namespace {

using namespace browser_test;
namespace fs = std::filesystem;

using ShowFormulaTest = BrowserTest;

// Counts that would change every entry if they were counted.
const std::vector<std::pair<int, int>> Elsewhere = {{6, 0}, {6, 0}, {6, 0}, {6, 0},
                                                    {6, 0}, {6, 0}, {6, 0}, {6, 0}};

// The formula file is CP866 with CR LF after every line, the last one included.
std::string FileText(const std::vector<std::string>& utf8Lines) {
    std::string text;
    for (const std::string& line : utf8Lines)
        text += Utf8ToCp866(line) + "\r\n";
    return text;
}

// The subject's two examinations among others whose surnames differ only in case or spaces.
std::vector<BaseRecord> SubjectAmongOthers() {
    // Only records 0 and 3 match the surname exactly. If the search ignored case or spaces, the
    // Elsewhere counts would come in and change the formula.
    return {SubjectRecord("ИВАНОВ А Н", formula_example::FirstExamination),
            SubjectRecord("иванов а н", Elsewhere),
            SubjectRecord("ИВАНОВ  А Н", Elsewhere),
            SubjectRecord("ИВАНОВ А Н", formula_example::SecondExamination),
            SubjectRecord("ИВАНОВ А Н ", Elsewhere),
            SubjectRecord(" ИВАНОВ А Н", Elsewhere)};
}

TEST_F(ShowFormulaTest, TheSubjectsExaminationsInFileAndWindow) {
    WriteFile(BaseFileName, Image(SubjectAmongOthers()));
    PrepareExamination();
    // The pending examination is copied before browsing, so the end of the test can show that F1
    // worked on the base records without touching it.
    const BaseRecord pending = ExamState.Current;
    const ChoiceCounts counts = ExamState.Counts;
    // Three Downs put the cursor on record 3, the subject's later examination, and record 0 must
    // still be found. The first Esc closes the formula window, the second leaves the browser.
    Browse({Down + Down + Down, F1, Esc, Esc});
    EXPECT_EQ(FileText(formula_example::Lines), ReadFile("tav.frm"));

    // The window at column 10, row 5, 60 by 13: the lines, then the keys on the next row.
    HeadlessRecallScreen(2);
    EXPECT_EQ("╔", ScreenSlice(10, 10, 5));
    for (std::size_t i = 0; i < formula_example::Lines.size(); ++i) {
        std::string expected = formula_example::Lines[i];
        // The padding is counted on the CP866 form, where a byte is a column. The UTF-8 size would
        // count Cyrillic letters twice and pad too little.
        expected += std::string(58 - Utf8ToCp866(expected).size(), ' ');
        EXPECT_EQ(expected, ScreenSlice(11, 68, 6 + int(i))) << i;
    }
    EXPECT_EQ("   1-Печать  2-Лист профилей  3-Анализ серии  Esc-Выход" + std::string(3, ' '),
              ScreenSlice(11, 68, 15));
    EXPECT_EQ(std::string(58, ' '), ScreenSlice(11, 68, 16));
    // The window starts at row 5 and is 13 rows high, so its bottom frame is on row 17 and the
    // inner rows are 6 to 16.
    EXPECT_EQ("╚", ScreenSlice(10, 10, 17));
    // The first attribute belongs to the left frame, the next two to the first and last cells
    // inside it.
    EXPECT_EQ(0x17, AttrAt(10, 10));
    EXPECT_EQ(0x1E, AttrAt(11, 6));
    EXPECT_EQ(0x1E, AttrAt(68, 16));

    // Pending results keep their own subject: nothing of the examination state changed.
    EXPECT_EQ(Bytes(pending), Bytes(ExamState.Current));
    EXPECT_EQ(counts, ExamState.Counts);
    EXPECT_TRUE(ExamState.ResultsUnsaved && ExamState.SubjectEntered && ExamState.ResultsReady);
    EXPECT_FALSE(fs::exists("tav.dat"));
    EXPECT_FALSE(fs::exists("tav.RAB"));
    // Back in the list, the cursor where it was.
    HeadlessRecallScreen(3);
    // The list's first record stands on row 1, so record 3 is on row 4.
    EXPECT_EQ(4, CursorRow());
}

TEST_F(ShowFormulaTest, OneExaminationGivesTheOneLineAndPrintsIt) {
    CapturingLp();
    std::vector<BaseRecord> records = SubjectAmongOthers();
    // Record 3 is the second exact match. Without it one examination remains, and the near matches
    // must not make up for it.
    records.erase(records.begin() + 3);
    WriteFile(BaseFileName, Image(records));
    // Printing closes the formula window, so the single Esc after "1" leaves the browser.
    Browse({F1, "1", Esc});
    const std::string line = "Только одно исследование, расчет невозможен\r\n";
    EXPECT_EQ(Utf8ToCp866(line), ReadFile("tav.frm"));
    // The file holds CP866, but lp receives the same text in UTF-8.
    EXPECT_EQ(line, ReadFile("lp-received"));
    HeadlessRecallScreen(1);
    EXPECT_EQ("Только одно исследование, расчет невозможен", ScreenSlice(11, 53, 6));
    // The keys follow directly under the last line of text, so with one line they move up to row
    // 7.
    EXPECT_EQ("   1-Печать  2-Лист профилей  3-Анализ серии  Esc-Выход", ScreenSlice(11, 65, 7));
}

TEST_F(ShowFormulaTest, TwiceInARowGivesTheSameFileAndOnlyOnePrintsIt) {
    CapturingLp();
    WriteFile(BaseFileName, Image(SubjectAmongOthers()));
    Browse({F1, "1", Esc});
    const std::string first = ReadFile("tav.frm");
    EXPECT_EQ(Cp866ToUtf8(first), ReadFile("lp-received"));
    // A longer file in its place is replaced whole.
    WriteFile("tav.frm", std::string(2000, 'x'));
    // This run closes the window without printing, so lp-received must still hold the text of the
    // first run.
    Browse({F1, Esc, Esc});
    EXPECT_EQ(first, ReadFile("tav.frm"));
    EXPECT_EQ(Cp866ToUtf8(first), ReadFile("lp-received"));
}

TEST_F(ShowFormulaTest, AnExtendedKeyClosesTheWindowWithoutReachingTheList) {
    CapturingLp();
    WriteFile(BaseFileName, Image(SubjectAmongOthers()));
    // Down is used up by closing the window, and the Esc after it leaves the browser. Had Down
    // reached the list too, the cursor would stand on row 2.
    Browse({F1, Down, Esc});
    EXPECT_FALSE(fs::exists("lp-received"));
    const auto& log = HeadlessSoundLog();
    EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), "tone 100"));
    HeadlessRecallScreen(2);
    EXPECT_EQ(1, CursorRow());
}

TEST_F(ShowFormulaTest, FailuresAreShownAndTheBrowserGoesOn) {
    WriteFile(BaseFileName, Image(SubjectAmongOthers()));
    // A directory under the formula file's name makes the write fail. No formula window opens
    // then: the blank dismisses the message and Esc leaves the browser.
    fs::create_directory("tav.frm");
    Browse({F1, " ", Esc});
    EXPECT_TRUE(SeenOnAnyScreen("ОШИБКА ФАЙЛА tav.frm, КОД 21"));

    // The directory has to go first, or the second run would stop at the file again and never come
    // to printing.
    fs::remove("tav.frm");
    fs::create_directory("bin");
    setenv("PATH", (fs::current_path() / "bin").c_str(), 1);
    Browse({F1, "1", " ", Esc});
    EXPECT_TRUE(SeenOnAnyScreen("НЕТ ПРОГРАММЫ ПЕЧАТИ lp (ПАКЕТ cups-client), КОД 2"));
    // The file is written before printing is tried, so a missing lp does not cost the formula.
    EXPECT_EQ(FileText(formula_example::Lines), ReadFile("tav.frm"));
}

} // namespace

namespace {

using namespace browser_test;

// Holds what the browser passed to RecordSheetCall and the outcome it is to give back. The
// positions start at -1, so a call with record 0 differs from no call.
struct SheetCall {
    int calls = 0;
    int16_t cursor = -1, last = -1;
    SheetOutcome outcome;
} sheetCall;

// Takes the place of the sheet drawing: it notes its arguments and returns the outcome the test
// has set, so each failure can be shown without a real file, font or printer.
SheetOutcome RecordSheetCall(BaseFile&, int16_t cursor, int16_t last) {
    ++sheetCall.calls;
    sheetCall.cursor = cursor;
    sheetCall.last = last;
    return sheetCall.outcome;
}

using SheetKeyTest = BrowserTest;

TEST_F(SheetKeyTest, WithoutTheDrawingTheKeySaysSoAndTheWindowStays) {
    CapturingLp();
    WriteFile(BaseFileName, Image(SubjectAmongOthers()));
    // Browse gets no drawing function here, so "2" only shows a message that goes away without a
    // key. The next "1" therefore reaches the same formula window.
    Browse({F1, "2", "1", Esc});
    EXPECT_NE(TimedMessages().end(),
              std::find_if(TimedMessages().begin(), TimedMessages().end(), [](const auto& row) {
                  return row.find("НЕТ В ЭТОЙ ВЕРСИИ") != std::string::npos;
              }));
    // "1" still prints the formula from the same window.
    EXPECT_EQ(Cp866ToUtf8(FileText(formula_example::Lines)), ReadFile("lp-received"));
}

TEST_F(SheetKeyTest, EachOutcomeIsShownAndTheWindowStays) {
    WriteFile(BaseFileName, Image(SubjectAmongOthers()));
    struct Case {
        SheetOutcome outcome;
        std::string message;
        // A print failure says that the file is kept.
        bool kept = false;
    };
    const std::vector<Case> cases = {
        {{SheetFailure::File, 28}, "ОШИБКА ФАЙЛА tav.pdf, КОД 28"},
        {{SheetFailure::Printer, 160, {160, PrintFault::Other, ""}},
         "ОШИБКА ПЕЧАТИ, КОД 160",
         true},
        {{SheetFailure::Printer, 2, {2, PrintFault::NoSpooler, ""}}, "НЕТ ПРОГРАММЫ ПЕЧАТИ", true},
        {{SheetFailure::Font, 0}, "НЕТ ШРИФТА DejaVu Sans: УСТАНОВИТЕ fonts-dejavu-core"},
    };
    const std::string toFourth = Down + Down + Down;
    for (const Case& c : cases) {
        // The call record is global, so it is cleared before each case, and then the outcome for
        // that case is set.
        sheetCall = {};
        sheetCall.outcome = c.outcome;
        InstallHeadless();
        WatchTimedMessages();
        // The blank dismisses the failure message. The first Esc then closes the formula window
        // and the second leaves the browser.
        Browse({toFourth, F1, "2", " ", Esc, Esc}, RecordSheetCall);
        EXPECT_TRUE(SeenOnAnyScreen(c.message)) << c.message;
        EXPECT_EQ(c.kept, std::any_of(TimedMessages().begin(), TimedMessages().end(),
                                      [](const auto& row) {
                                          return row.find("tav.pdf СОХРАНЕН, НО НЕ НАПЕЧАТАН") !=
                                                 std::string::npos;
                                      }))
            << c.message;
        EXPECT_EQ(1, sheetCall.calls);
        // Positions count from 0: the fourth of six records is 3 and the last is 5.
        EXPECT_EQ(3, sheetCall.cursor);
        EXPECT_EQ(5, sheetCall.last);
        // After the message the formula window is there again, waiting for its keys.
        HeadlessRecallScreen(HeadlessScreensSeen() - 2);
        EXPECT_EQ("   1-Печать  2-Лист профилей  3-Анализ серии  Esc-Выход", ScreenSlice(11, 65, 15));
    }

    // A cleared record holds the default outcome, which is shown as success. Pressing "2" twice
    // calls the drawing twice, so success also leaves the window open.
    sheetCall = {};
    Browse({F1, "2", "2", Esc, Esc}, RecordSheetCall);
    EXPECT_EQ(2, sheetCall.calls);
    EXPECT_EQ(2, std::count_if(TimedMessages().begin(), TimedMessages().end(), [](const auto& row) {
                  return row.find("tav.pdf ЗАПИСАН И ОТПРАВЛЕН НА ПЕЧАТЬ") != std::string::npos;
              }));
}

} // namespace
