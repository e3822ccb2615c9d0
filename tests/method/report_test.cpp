// The report file for both methods, the second plan, the "00." path, and the failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp866.h"
#include "formats/choice_count_file.h"
#include "method/profile_chart.h"
#include "method/report.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "screens/build_report.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"
#include "tests/common/test_files.h"
#include "tests/screens/message_capture.h"
#include "tests/support/system_calls.h"
#include "textui/dialogs.h"

namespace {

// Main round then comparative round, as liked/disliked pairs of h, s, e, hy, k, p, d, m.
using Pairs = std::vector<std::pair<int, int>>;

// Factor f has its main-round pair at 2f and 2f + 1 and its comparative pair 16 places further on.
// Both lists must hold eight pairs.
ChoiceCounts CountsOf(const Pairs& main, const Pairs& comparative) {
    ChoiceCounts counts = {};
    for (std::size_t f = 0; f < 8; ++f) {
        counts[2 * f] = int16_t(main[f].first);
        counts[2 * f + 1] = int16_t(main[f].second);
        counts[16 + 2 * f] = int16_t(comparative[f].first);
        counts[17 + 2 * f] = int16_t(comparative[f].second);
    }
    return counts;
}

// Also serves as the comparative round of cases whose factors do not add up to 6. The profession
// method without the second plan still reports on those, as FiveStrong shows with e at 5 and p at
// 0.
const Pairs None = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
// h 4/0, p 4/0, m 0/5 and the others 2/2; with its comparative round every factor adds up to 6.
const Pairs StrongMain = {{4, 0}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {4, 0}, {2, 2}, {0, 5}};
const Pairs StrongComparative = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}};
// Nothing of 3 or more in the main round; the sums are h 5/1, s 1/5, k 0/6.
const Pairs WeakMain = {{2, 1}, {1, 2}, {1, 1}, {2, 0}, {0, 2}, {1, 0}, {2, 2}, {0, 1}};
const Pairs WeakComparative = {{3, 0}, {0, 3}, {0, 0}, {0, 0}, {0, 4}, {0, 0}, {0, 0}, {0, 0}};
// Five one-sided reactions: h+ 6, s- 6, e+ 5, hy- 5, k+ 4.
const Pairs FiveStrong = {{6, 0}, {0, 6}, {5, 0}, {0, 5}, {4, 0}, {0, 0}, {0, 0}, {0, 0}};
// Codes h+!. s-. e0. hy+-. k-. p+. d0. m-.; valid totals; second plan h+!!. s+-!.
const Pairs AnalysisMain = {{4, 0}, {0, 3}, {1, 1}, {2, 2}, {0, 2}, {2, 0}, {0, 0}, {1, 3}};
const Pairs AnalysisComparative = {{1, 1}, {2, 1}, {2, 2}, {1, 1}, {2, 2}, {2, 2}, {3, 3}, {1, 1}};

std::string Cp(std::string_view utf8) {
    return Utf8ToCp866(utf8);
}

// Must agree with the examination that SetUp fills in. There the sex is the CP866 byte 0x8C, which
// is the letter М printed here.
std::string ReportHeader() {
    return Cp("   Велартон\r\n\r\n"
              " Дата 94/03/11   Фамилия:ИВАНОВ А Н    Пол М   Возpаст 34\r\n"
              "   Дополнительная инфоpмация:\r\n"
              "проба пера\r\n");
}

// Said before texts chosen by the second plan.
const char* const PlanNote = "   Тексты подобраны по второму плану (сумме выборов обоих туров).";

// The lines of a report after its header; "<main>" and "<second>" stand for the charts.
std::string Expected(const ChoiceCounts& counts, const std::vector<std::string>& lines) {
    // The charts come from ProfileChartText itself, so these tests check which charts a report has
    // and where they stand. Their bytes are checked in the chart's own tests.
    std::string text = ReportHeader() + "\r\n";
    for (const std::string& line : lines) {
        if (line == "<main>")
            text += ProfileChartText(MainProfile(counts));
        else if (line == "<second>")
            text += Cp("  Второй план:\r\n") + ProfileChartText(SecondPlanCounts(counts));
        else
            text += Cp(line) + "\r\n";
    }
    return text;
}

// Stands in for ExitProgram: records the call and returns, as when the exit is cancelled.
struct {
    int exitCalls = 0;
} recorded = {};

// Because it returns, the code that asked for the exit runs on, and a test can see what it does
// next.
void RecordExit() {
    ++recorded.exitCalls;
}

class ReportTest : public testing::Test {
  protected:
    // Each test starts from a fresh global state with one known examination and with both text
    // bases in the working folder. copy_file throws when its target exists, so that folder must
    // not already hold them.
    void SetUp() override {
        ExamState = ExamStateRecord{};
        ExamState.Current.date.Assign("94/03/11");
        ExamState.Current.surname.Assign(Cp("ИВАНОВ А Н"));
        ExamState.Current.sex = 0x8C;
        ExamState.Current.age = 34;
        ExamState.Current.info.Assign(Cp("проба пера"));
        ExitProgramHook = RecordExit;
        recorded.exitCalls = 0;
        for (const char* base : {"tav1.txt", "tav.txt"})
            std::filesystem::copy_file(std::string(TAV_METHOD_FIXTURES) + "/" + base, base);
    }
    // The hook is global and would otherwise still point to RecordExit in the tests that follow.
    void TearDown() override { ExitProgramHook = nullptr; }

    // Goes the program's whole way: the counts are saved as tav.dat, BuildCurrentReport reads them
    // back into ExamState.Counts, and the report is taken from tav.RAB. A test that expects a
    // failure calls BuildCurrentReport itself, because this helper requires success.
    static std::string Report(const ChoiceCounts& counts, bool profession, bool secondPlan) {
        EXPECT_EQ(WriteChoiceCountFile(counts), IoOk);
        ExamState.ProfessionMode = profession;
        ExamState.SecondPlan = secondPlan;
        EXPECT_TRUE(BuildCurrentReport());
        EXPECT_EQ(ExamState.Counts, counts);
        return ReadFileBytes("tav.RAB");
    }

    // Sentinel state that a failed report must leave as it was.
    static void MarkState() {
        // Failing runs have either no readable counts or counts other than all 3, so a state that
        // was changed too early would show.
        ExamState.Counts.fill(3);
    }
    static void ExpectStateMarked() {
        ChoiceCounts marked;
        marked.fill(3);
        EXPECT_EQ(ExamState.Counts, marked);
    }
    // The codes of the last chart of the report written last, as the report writer gives them.
    static ProfileCodeSet LastCodes() {
        std::string text;
        ReportInput input{ExamState.Current, ExamState.Counts, ExamState.ProfessionMode,
                          ExamState.SecondPlan};
        return WriteReport(input, text).profileCodes;
    }
};

} // namespace

TEST_F(ReportTest, ProfessionMethodWritesTheStrongestFirstAndThreeMoreShort) {
    // m- leads and gets its whole text; h+ and p+ follow in short form. Two sections of the base
    // fit h+, and both give their short line.
    ChoiceCounts counts = CountsOf(StrongMain, StrongComparative);
    // Level 5 (m-) comes before level 4 (h+, p+); only "&" lines after "А также:".
    EXPECT_EQ(Report(counts, true, false),
              Expected(counts, {"<main>", "m- always", "m- full", "   А также:", "h+ or k- always",
                                "h+ again", "p+ always"}));
}

TEST_F(ReportTest, ProfessionMethodWithSecondPlanSelectsOnTheSums) {
    // The comparative round adds one choice to each side of h and p and one liked to m. All three
    // now stand at 5 with one opposite choice, so the level no longer puts m- first.
    ChoiceCounts counts = CountsOf(StrongMain, StrongComparative);
    // Sums h 5/1, p 5/1, m 1/5: the rule for one opposite choice, liked before disliked.
    EXPECT_EQ(
        Report(counts, true, true),
        Expected(counts, {"<main>", "<second>", PlanNote, "h+ or k- always", "h+ or k- full",
                          "h+ again", "h+ again full", "   А также:", "p+ always", "m- always"}));
    EXPECT_EQ(LastCodes()[0], "h+!!.") << "codes of the last chart";
}

TEST_F(ReportTest, NoStrongReactionWritesZeroTextThenTheSecondPlan) {
    // The second plan is switched off, yet its chart and texts follow because the main round has
    // no strong reaction. On the sums k- 6 leads, then h+ 5 and s- 5. The line "h+ or k- always"
    // appears twice: first in the whole text of k-, then as a short line for h+.
    ChoiceCounts counts = CountsOf(WeakMain, WeakComparative);
    EXPECT_EQ(Report(counts, true, false),
              Expected(counts, {"<main>", "zero always", "zero full", "<second>", PlanNote,
                                "h+ or k- always", "h+ or k- full",
                                "   А также:", "h+ or k- always", "h+ again", "s- always"}));
}

TEST_F(ReportTest, ZeroTextIsWrittenOnceWhenTheSumsAreWeakToo) {
    // The sums give no key either, so the second chart stands without texts, and without the note
    // that would introduce them.
    ChoiceCounts counts = CountsOf(None, None);
    EXPECT_EQ(Report(counts, true, false),
              Expected(counts, {"<main>", "zero always", "zero full", "<second>"}));
}

TEST_F(ReportTest, FiveCandidatesGiveFourTexts) {
    // A report takes up to four keys, the first in full and three in short form. k+ at level 4 is
    // the weakest of the five and drops out.
    ChoiceCounts counts = CountsOf(FiveStrong, None);
    EXPECT_EQ(
        Report(counts, true, false),
        Expected(counts, {"<main>", "h+ or k- always", "h+ or k- full", "h+ again", "h+ again full",
                          "   А также:", "s- always", "e+ always", "hy- always"}));
}

TEST_F(ReportTest, OneKeyHasNoFurtherHeadingAndAmbivalenceAloneHasNoText) {
    struct Case {
        const char* name;
        Pairs main;
        std::vector<std::string> lines;
    };
    // Each profile here yields at most one key, so nothing may follow the heading "А также:" and
    // the heading itself must be absent.
    const Case cases[] = {
        {"one candidate",
         {{3, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
         {"<main>", "h+ or k- always", "h+ or k- full", "h+ again", "h+ again full"}},
        // 3/3 is a strong reaction, so no "00." text, but no rule gives it a key.
        {"only an ambivalent strong reaction",
         {{3, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {"<main>"}},
    };
    for (const Case& c : cases) {
        ChoiceCounts counts = CountsOf(c.main, None);
        EXPECT_EQ(Report(counts, true, false), Expected(counts, c.lines)) << c.name;
    }
}

// An ambivalent reaction read by its side of four says which side; a key without a text in
// the base is named in the report and on the screen.
TEST_F(ReportTest, TheReportSaysWhichSideAndWhichTextIsMissing) {
    struct Case {
        const char* name;
        Pairs main;
        std::vector<std::string> lines;
        std::string added; // appended to the base
        std::string message;
    };
    // The same words go to both places: the report line has three spaces in front, the message on
    // the screen has none.
    const std::string missing = "В БАЗЕ tav1.txt НЕТ ТЕКСТА ДЛЯ d+.";
    const std::string noShort = "В БАЗЕ tav1.txt НЕТ КРАТКОГО ТЕКСТА (СТРОК С &) ДЛЯ d+.";
    const Case cases[] = {
        {"p+-! read as p+",
         {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {4, 2}, {1, 1}, {1, 1}},
         {"<main>", "   Реакция p+-! прочитана по знаку +.", "p+ always", "p+ full"},
         "",
         ""},
        {"h+ then d+, which the base lacks",
         {{4, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {3, 0}, {1, 1}},
         {"<main>", "h+ or k- always", "h+ or k- full", "h+ again", "h+ again full",
          "   А также:", "   " + missing},
         "",
         missing},
        // The base has d+'s text, but none for the short form: the report says just that.
        {"h+ then d+, which has only a full text",
         {{4, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {3, 0}, {1, 1}},
         {"<main>", "h+ or k- always", "h+ or k- full", "h+ again", "h+ again full",
          "   А также:", "   " + noShort},
         "*d+.\r\nd+ full only\r\n",
         noShort},
    };
    // Taken once before the loop, so that a section added for one case is gone from the base in
    // the next.
    const std::string fixture = ReadFileBytes("tav1.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("tav1.txt", fixture + c.added);
        MessageCapture capture;
        HeadlessType(" ");
        ChoiceCounts counts = CountsOf(c.main, None);
        EXPECT_EQ(Report(counts, true, false), Expected(counts, c.lines));
        EXPECT_EQ(c.message.empty() ? std::vector<std::string>{}
                                    : std::vector<std::string>{c.message},
                  capture.messages);
        // The first case shows no box and leaves its key unread; in the queue it would answer a
        // box of a later case.
        ClearKeyQueue();
    }
}

TEST_F(ReportTest, APsychoanalysisProfileThatMatchesNothingIsNamed) {
    // The section asks for h- and s- together. The profile has s- but h+!, so one fitting code out
    // of two must not bring in the text.
    WriteFileBytes("tav.txt", "notes\r\n*h-.s-.\r\nnever\r\n");
    ChoiceCounts counts = CountsOf(AnalysisMain, AnalysisComparative);
    HeadlessType(" ");
    // The line names the whole main profile, with its eight codes run together in factor order.
    EXPECT_EQ(Report(counts, false, false),
              Expected(counts, {"<main>", "   В БАЗЕ tav.txt НЕТ ТЕКСТА ДЛЯ ПРОФИЛЯ "
                                          "h+!.s-.e0.hy+-.k-.p+.d0.m-."}));
}

TEST_F(ReportTest, PsychoanalysisMatchesTheMainProfileWithOrWithoutSecondPlan) {
    // On the sums h would be 5/1 and s 2/4, that is h+!! and s+-!, and the section for h+! with s-
    // would no longer fit. Equal reports therefore show that this method keeps to the main round
    // and adds no second chart.
    ChoiceCounts counts = CountsOf(AnalysisMain, AnalysisComparative);
    std::string expected = Expected(
        counts, {"<main>", "read every report", "(full) general", "h+! with s-", "e0 or k+"});
    EXPECT_EQ(Report(counts, false, false), expected);
    EXPECT_EQ(Report(counts, false, true), expected);
    EXPECT_EQ(LastCodes(),
              (ProfileCodeSet{"h+!.", "s-.", "e0.", "hy+-.", "k-.", "p+.", "d0.", "m-."}));
}

TEST_F(ReportTest, BadTotalsLeaveOnlyTheHeader) {
    struct Case {
        const char* name;
        bool profession;
        std::vector<int> changedIndices; // comparative liked counts lowered by one
        std::vector<std::string> messages;
    };
    // Each changed count goes from 1 to 0, so its factor adds up to 5. Wrong totals are not a
    // failure of the run: Report still expects success, the counts in ExamState and a report file,
    // which then ends after the header.
    const Case cases[] = {
        {"one factor", true, {ComparativeLikedIndex(6)}, {"Неверные значения по фактору d"}},
        {"two factors",
         true,
         {ComparativeLikedIndex(1), ComparativeLikedIndex(5)},
         {"Неверные значения по фактору s", "Неверные значения по фактору p"}},
        {"psychoanalysis", false, {ComparativeLikedIndex(0)}, {"Неверные значения по фактору h"}},
    };
    for (const Case& c : cases) {
        MessageCapture capture;
        ChoiceCounts counts = CountsOf(StrongMain, StrongComparative);
        for (int index : c.changedIndices)
            --counts[index];
        // The blank line that Expected puts after the header is missing too, so the plain header
        // is the whole file.
        EXPECT_EQ(Report(counts, c.profession, true), ReportHeader()) << c.name;
        EXPECT_EQ(capture.messages, c.messages) << c.name;
    }
}

TEST_F(ReportTest, WriteReportTakesItsInputAndTouchesNoGlobalState) {
    // The input is filled before the global record is cleared. The header still shows the name and
    // date afterwards, so the writer must take them from its input.
    ReportInput input{ExamState.Current, CountsOf(StrongMain, StrongComparative), true, true};
    ExamState = ExamStateRecord{};
    MarkState();
    MessageCapture capture;
    std::string text = "kept\r\n";
    ReportOutcome outcome = WriteReport(input, text);
    EXPECT_EQ(outcome.failure, ReportFailure::None);
    // The report is added behind the text already in the string, which is why the first line is
    // kept.
    EXPECT_EQ(text, "kept\r\n" +
                        Expected(input.counts, {"<main>", "<second>", PlanNote, "h+ or k- always",
                                                "h+ or k- full", "h+ again", "h+ again full",
                                                "   А также:", "p+ always", "m- always"}));
    EXPECT_TRUE(outcome.charted);
    // With two charts drawn the outcome holds the codes of the later one, here the second plan's.
    EXPECT_EQ(outcome.profileCodes, ProfileCodesOf(SecondPlanCounts(input.counts)));
    EXPECT_EQ(outcome.wrongTotals, FactorFlags{});
    ExpectStateMarked();
    EXPECT_TRUE(capture.messages.empty());
    EXPECT_FALSE(std::filesystem::exists("tav.RAB"));

    // Brings d down from 6 to 5. The writer then stops before any chart, so charted stays false,
    // and it hands back the flag of factor 6 without showing a message.
    --input.counts[ComparativeLikedIndex(6)];
    text.clear();
    outcome = WriteReport(input, text);
    EXPECT_EQ(text, ReportHeader()) << "wrong totals end the report after its header";
    EXPECT_EQ(outcome.wrongTotals,
              (FactorFlags{false, false, false, false, false, false, true, false}));
    EXPECT_FALSE(outcome.charted);
    EXPECT_TRUE(capture.messages.empty()) << "the caller tells of the totals";
}

TEST_F(ReportTest, DamagedCountsAreChartedAsTheyStand) {
    // The profession method without the second plan accepts these totals. 32767 counts as a strong
    // reaction, so neither the zero text nor the second chart follows, but its sign is empty and
    // no key comes of it.
    ChoiceCounts counts = {};
    counts[LikedIndex(0)] = 32767;
    counts[ComparativeLikedIndex(0)] = 32767; // the second plan's sum wraps round
    counts[DislikedIndex(1)] = -32768;
    counts[LikedIndex(2)] = -5;
    std::string report = Report(counts, true, false);
    EXPECT_EQ(report, Expected(counts, {"<main>"})) << "no key fits counts beyond 6";
    // Skips the header and the two bytes of the blank line. The top row's level takes five places
    // in place of two, then come a space, the full block of h and a space: 8 bytes.
    EXPECT_EQ(report.substr(ReportHeader().size() + 2, 8), "32767 \xDB ");
    EXPECT_EQ(LastCodes()[0], "h.");
    // 32767 + 32767 = 65534, which is -2 in 16 bits.
    EXPECT_EQ(SecondPlanCounts(counts)[0], -2);
}

TEST_F(ReportTest, UnreadableCountsFileIsReportedAndChangesNothing) {
    struct Case {
        const char* name;
        const char* bytes; // nullptr: no file
        const char* message;
    };
    // A whole file has 64 bytes. The 32 bytes of the second case are just the main round and give
    // the same code 100 as an empty file.
    const Case cases[] = {
        {"missing", nullptr, "ОШИБКА ЧТЕНИЯ tav.dat, КОД 2"},
        {"main round only", "0123456789abcdef0123456789abcdef", "ОШИБКА ЧТЕНИЯ tav.dat, КОД 100"},
        {"empty", "", "ОШИБКА ЧТЕНИЯ tav.dat, КОД 100"},
    };
    for (const Case& c : cases) {
        MessageCapture capture;
        std::filesystem::remove("tav.dat");
        if (c.bytes)
            WriteFileBytes("tav.dat", c.bytes);
        // The old report must survive, so the counts have to be read before anything is written to
        // tav.RAB.
        WriteFileBytes("tav.RAB", "old report\r\n");
        MarkState();
        HeadlessType(" ");
        EXPECT_FALSE(BuildCurrentReport()) << c.name;
        EXPECT_TRUE(HeadlessScriptExhausted()) << c.name << ": the box waits for a key";
        EXPECT_EQ(capture.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(ReadFileBytes("tav.RAB"), "old report\r\n") << c.name;
        ExpectStateMarked();
    }
}

TEST_F(ReportTest, FilesThatNeverEndOrNeverOpenAreRefusedWithoutWaiting) {
    struct Case {
        const char* name;
        const char* file;
        bool fifo; // else a link to the endless /dev/zero
        const char* message;
    };
    // Reading /dev/zero would never reach an end, and opening a FIFO would wait for its other
    // side. All of them must be turned down with code 21, for reading and writing alike. The mode
    // is not set here; the cases rely on a fresh ExamStateRecord choosing the profession method,
    // whose base is tav1.txt.
    const Case cases[] = {
        {"endless text base", "tav1.txt", false, "ОШИБКА ЧТЕНИЯ tav1.txt, КОД 21"},
        {"text base FIFO", "tav1.txt", true, "ОШИБКА ЧТЕНИЯ tav1.txt, КОД 21"},
        {"endless report", "tav.RAB", false, "ОШИБКА ЗАПИСИ tav.RAB, КОД 21"},
        {"report FIFO", "tav.RAB", true, "ОШИБКА ЗАПИСИ tav.RAB, КОД 21"},
        {"endless counts", "tav.dat", false, "ОШИБКА ЧТЕНИЯ tav.dat, КОД 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture capture;
        // Written before the file is replaced: in the last case tav.dat becomes a link to
        // /dev/zero, and the counts would go there.
        ASSERT_EQ(WriteChoiceCountFile(CountsOf(StrongMain, StrongComparative)), IoOk);
        std::filesystem::remove(c.file);
        if (c.fifo)
            ASSERT_TRUE(MakeFifo(c.file));
        else
            std::filesystem::create_symlink("/dev/zero", c.file);
        MarkState();
        HeadlessType(" ");
        EXPECT_FALSE(BuildCurrentReport());
        EXPECT_EQ(capture.messages, std::vector<std::string>{c.message});
        ExpectStateMarked();
        // Removes the link or FIFO itself. It must go before the next line, which would otherwise
        // write into the device or wait on the FIFO.
        std::filesystem::remove(c.file);
        // The cases on tav.RAB need a base that can be read, or they would fail on the base first.
        WriteFileBytes("tav1.txt", "*h+.\r\ntext\r\n");
    }
}

TEST_F(ReportTest, AHundredMegabyteBaseWithAMegabyteLineIsReadToItsEnd) {
    // 100 MB of lines before the first key, then a section with a line of a megabyte
    // without CR, then the section of the last key: the report holds the long line cut to
    // 255 characters and the text from the very end.
    const std::string prose = std::string(998, 'p') + "\r\n";
    std::string base;
    base.reserve((100u << 20) + (1u << 20) + 100);
    while (base.size() < (100u << 20))
        base += prose;
    // m- is the strongest key and brings its section in full, with the long line. h+ comes next in
    // short form, so its text has to be an & line. Its section is the last thing in the file,
    // which shows that reading went on past the long line.
    base += "*m-.\r\n" + std::string(1 << 20, 'w') + "\r\n*h+.\r\n&the end of the base\r\n";
    WriteFileBytes("tav1.txt", base);
    base = {};
    ChoiceCounts counts = CountsOf(StrongMain, StrongComparative);
    HeadlessType(" "); // the base has no text for p+.: the screen says so
    std::string report = Report(counts, true, false);
    EXPECT_NE(report.find(Cp("   В БАЗЕ tav1.txt НЕТ ТЕКСТА ДЛЯ p+.\r\n")), std::string::npos);
    EXPECT_NE(report.find("\r\n" + std::string(255, 'w') + "\r\n"), std::string::npos);
    // Together with the check above this shows that exactly 255 characters were kept in one line.
    EXPECT_EQ(report.find(std::string(256, 'w')), std::string::npos);
    EXPECT_NE(report.find("the end of the base\r\n"), std::string::npos);
    // The prose before the first key belongs to no section and must not reach the report.
    EXPECT_LT(report.size(), 4096u);
}

TEST_F(ReportTest, ReportThatCannotBeCreatedIsReportedWithTheSystemsCode) {
    MessageCapture capture;
    ASSERT_EQ(WriteChoiceCountFile(CountsOf(StrongMain, StrongComparative)), IoOk);
    // A folder under the report's name cannot be opened as a file for writing, whatever rights the
    // user has.
    std::filesystem::create_directory("tav.RAB");
    MarkState();
    HeadlessType(" ");
    EXPECT_FALSE(BuildCurrentReport());
    // 21 on Linux; the code of the system's own table elsewhere.
    EXPECT_EQ(capture.messages, std::vector<std::string>{"ОШИБКА ЗАПИСИ tav.RAB, КОД " +
                                                         std::to_string(IoCode(IoNotRegularFile))});
    ExpectStateMarked();
}

TEST(TextBaseFailureTest, OnlyAMissingBaseRaisesTheAlarmAndEveryOtherFailureNamesItsFile) {
    struct Case {
        const char* base;
        IoResult code;
        bool alarm;
        const char* text;
    };
    // A missing base is told with one text for both names, and with the alarm. The other codes
    // name the base and carry the number, such as 5 for EIO.
    const Case cases[] = {
        {"tav1.txt", IoFileMissing, true, "НЕТ ФАЙЛА tav*.txt"},
        {"tav.txt", IoFileMissing, true, "НЕТ ФАЙЛА tav*.txt"},
        {"tav1.txt", IoResult{EIO}, false, "ОШИБКА ЧТЕНИЯ tav1.txt, КОД 5"},
        {"tav.txt", IoResult{EACCES}, false, "ОШИБКА ЧТЕНИЯ tav.txt, КОД 13"},
        {"tav.txt", IoResult{EISDIR}, false, "ОШИБКА ЧТЕНИЯ tav.txt, КОД 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text comes back in CP866, ready for the screen, so it is converted before it is
        // compared with the UTF-8 literal.
        TextBaseFailure failure = DescribeTextBaseFailure(c.base, c.code);
        EXPECT_EQ(failure.alarm, c.alarm);
        EXPECT_EQ(Cp866ToUtf8(failure.text), c.text);
    }
}

TEST_F(ReportTest, TextBaseThatCannotBeReadOrOpenedIsNamedWithTheSystemsCode) {
    struct Case {
        const char* what;
        bool profession;
        const char* base;
        const char* message;
    };
    const Case cases[] = {
        // A folder opens, but every read of it fails.
        {"profession base unreadable", true, "tav1.txt", "ОШИБКА ЧТЕНИЯ tav1.txt, КОД 21"},
        {"psychoanalysis base unreadable", false, "tav.txt", "ОШИБКА ЧТЕНИЯ tav.txt, КОД 21"},
        // A link to itself is there but does not open (too many levels of links).
        {"profession base unopenable", true, "tav1.txt", "ОШИБКА ЧТЕНИЯ tav1.txt, КОД 40"},
        {"psychoanalysis base unopenable", false, "tav.txt", "ОШИБКА ЧТЕНИЯ tav.txt, КОД 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageCapture capture;
        ASSERT_EQ(WriteChoiceCountFile(CountsOf(StrongMain, StrongComparative)), IoOk);
        std::filesystem::remove(c.base);
        // The expected code chooses the obstacle: a folder for 21, a link for 40. The link's
        // target is its own relative name, so following it leads back to itself.
        if (std::string(c.message).ends_with("21"))
            std::filesystem::create_directory(c.base);
        else
            std::filesystem::create_symlink(c.base, c.base);
        ExamState.ProfessionMode = c.profession;
        // The mode is set first, so that the right base is opened; the other base is not the one
        // removed and could hide the failure.
        MarkState();
        HeadlessType(" ");
        EXPECT_FALSE(BuildCurrentReport());
        EXPECT_EQ(capture.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(recorded.exitCalls, 0) << "no alarm";
        ExpectStateMarked();
        // Removes the empty folder or the link itself, so the name is free again.
        std::filesystem::remove(c.base);
    }
}

TEST_F(ReportTest, MissingTextBaseRaisesTheAlarmAndGivesUpWhenTheExitIsCancelled) {
    MessageCapture capture;
    ASSERT_EQ(WriteChoiceCountFile(CountsOf(StrongMain, StrongComparative)), IoOk);
    std::filesystem::remove("tav1.txt"); // the profession base; tav.txt is still there
    // No key is queued in this test, unlike in the tests of read errors: this failure goes through
    // the exit hook.
    MarkState();
    EXPECT_FALSE(BuildCurrentReport());
    // RecordExit returns as a cancelled exit does, and the build must then give up by itself: it
    // returns false, asks just once and leaves no report.
    EXPECT_EQ(recorded.exitCalls, 1);
    EXPECT_EQ(capture.messages, std::vector<std::string>{"НЕТ ФАЙЛА tav*.txt"});
    const auto& log = HeadlessSoundLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tone 1500"), 1) << "the rising tones";
    EXPECT_FALSE(std::filesystem::exists("tav.RAB"));
    ExpectStateMarked();
}
