// Key 3 of the formula window: tav.ana written and viewed, printed only on "1", and a file that
// cannot be written shown without leaving the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/browser/browser_screen.h"

namespace {

using namespace browser_test;
namespace fs = std::filesystem;

using SeriesAnalysisKeyTest = BrowserTest;

TEST_F(SeriesAnalysisKeyTest, TheFileIsViewedAndEscPrintsNothing) {
    CapturingLp();
    WriteFile(BaseFileName, Image({SubjectRecord("ИВАНОВ А Н"), SubjectRecord("ПЕТРОВ П П"),
                                   SubjectRecord("ИВАНОВ А Н")}));
    // Esc leaves the viewer, the print question, the formula window and the list.
    Browse({F1, "3", Esc, Esc, Esc, Esc});
    EXPECT_TRUE(SeenOnAnyScreen("Анализ серии: ИВАНОВ А Н"));
    EXPECT_TRUE(SeenOnAnyScreen("1-Печать анализа   Esc-Выход"));
    EXPECT_TRUE(ReadFile("tav.ana").starts_with(Utf8ToCp866("Анализ серии: ИВАНОВ А Н\r\n")));
    EXPECT_FALSE(fs::exists("lp-received"));
}

TEST_F(SeriesAnalysisKeyTest, AFileFailureIsShownAndTheWindowStays) {
    CapturingLp();
    WriteFile(BaseFileName, Image({SubjectRecord("ИВАНОВ А Н")}));
    fs::create_directory("tav.ana");
    // The message waits for a key; then "1" in the formula window still prints the formula.
    Browse({F1, "3", " ", "1", Esc});
    EXPECT_TRUE(SeenOnAnyScreen("ОШИБКА ФАЙЛА tav.ana, КОД 21"));
    EXPECT_EQ(ReadFile("tav.frm"), Utf8ToCp866(ReadFile("lp-received")));
}

} // namespace
