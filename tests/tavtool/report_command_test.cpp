// tavtool report: the shell's own report for a counts file, on stdout, the directory untouched.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/choice_count_file.h"
#include "method/report.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tests/common/test_files.h"
#include "tests/tavtool/tool_fixture.h"

using namespace tool_fixture;

namespace {

// Weak main round (no count of 3), so the profession method goes through "00." and the
// second plan; the totals hold.
const Pairs Main = {{{2, 1}, {1, 2}, {1, 1}, {2, 0}, {0, 2}, {1, 0}, {2, 2}, {0, 1}}};
// Each pair brings the pair of the same position in Main up to a total of 6: the first has 2 + 1
// there and 3 + 0 here, the sixth 1 + 0 and 3 + 2. Changing one number means changing another of
// the same factor.
const Pairs Comparative = {{{3, 0}, {0, 3}, {2, 2}, {2, 2}, {0, 4}, {3, 2}, {1, 1}, {2, 3}}};

// copy_file throws when the target exists, so this must not run twice in a directory that still
// has either file.
void StageTextBases() {
    for (const char* base : {"tav1.txt", "tav.txt"})
        std::filesystem::copy_file(std::string(TAV_STAGE_DIR) + "/" + base, base);
}

// The report the shell writes into tav.RAB for the same subject, counts and flags.
std::string ShellReport(const ReportRequest& request, const ChoiceCounts& counts) {
    // The state is global; clearing it keeps the flags and results of an earlier pass out of this
    // report.
    ExamState = ExamStateRecord{};
    ExamState.Current =
        Record(request.date, request.surname, request.sex, request.age, request.info, counts);
    ExamState.ProfessionMode = request.profession;
    ExamState.SecondPlan = request.secondPlan;
    EXPECT_EQ(WriteChoiceCountFile(counts), IoOk);
    EXPECT_TRUE(BuildCurrentReport());
    std::string report = ReadFileBytes(ReportFileName);
    // Both files are removed once the report is read, so PrintReport cannot pass by picking up
    // what the shell's run left behind.
    std::filesystem::remove(ReportFileName);
    std::filesystem::remove(ChoiceCountFileName);
    return report;
}

// The report in UTF-8 ends its lines with a line feed alone, while the shell's has carriage
// returns too.
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

} // namespace

// Compares the command with the shell's own code for the four combinations of profession and
// second plan, first as raw code page 866 and then as UTF-8.
TEST(ReportCommand, SameBytesAsTheShellsReportInEitherForm) {
    StageTextBases();
    const ChoiceCounts counts = CountsOf(Main, Comparative);
    for (bool profession : {true, false}) {
        for (bool secondPlan : {false, true}) {
            // Filled by position: after the profession and second plan flags comes cp866, which is
            // switched off below for the second comparison.
            ReportRequest request{"counts.dat", profession, secondPlan, true, "94/03/11",
                                  "ИВАНОВ А Н", "Ж",        "проба",    34};
            const std::string expected = ShellReport(request, counts);
            // Guards against a comparison that holds only because both reports are empty or nearly
            // so.
            ASSERT_GT(expected.size(), 400u);
            WriteFileBytes("counts.dat", std::string_view(reinterpret_cast<const char*>(
                                                              EncodeChoiceCounts(counts).data()),
                                                          ChoiceCountFileBytes));
            // The directory's own files stay as they are.
            WriteFileBytes(ReportFileName, "old report");
            // Marker texts under the names the shell uses: if the command wrote its report or
            // counts there, the checks at the end of the pass would find them changed.
            WriteFileBytes(ChoiceCountFileName, "old counts");
            Captured stored;
            ASSERT_EQ(PrintReport(request, stored.out, stored.err), ExitOk) << stored.Err();
            EXPECT_EQ(stored.Out(), expected);
            request.cp866 = false;
            Captured shown;
            ASSERT_EQ(PrintReport(request, shown.out, shown.err), ExitOk);
            EXPECT_EQ(shown.Out(), WithoutCarriageReturns(Cp866ToUtf8(expected)));
            EXPECT_EQ(ReadFileBytes(ReportFileName), "old report");
            EXPECT_EQ(ReadFileBytes(ChoiceCountFileName), "old counts");
            std::filesystem::remove(ReportFileName);
            std::filesystem::remove(ChoiceCountFileName);
        }
    }
}

TEST(ReportCommand, BadTotalsWithTheSecondPlanGiveTheHeaderAndTheFactors) {
    StageTextBases();
    // Starts from totals of 6 and breaks two factors. For s, 1 + 2 + 0 + 3 loses its liked 1 and
    // gives 5; for p, 1 + 0 + 3 + 2 gains 3 and gives 9.
    ChoiceCounts counts = CountsOf(Main, Comparative);
    counts[LikedIndex(1)] = 0;    // s adds up to 5
    counts[DislikedIndex(5)] = 3; // p adds up to 9
    WriteFileBytes("counts.dat", std::string_view(reinterpret_cast<const char*>(
                                                      EncodeChoiceCounts(counts).data()),
                                                  ChoiceCountFileBytes));
    ReportRequest request{"counts.dat", true, true, false, "94/03/11", "ИВАНОВ А Н", "М", "", 7};
    Captured c;
    // Bad totals are a finding about the data and not trouble. The header still goes to standard
    // output, and the factors are named on the error stream in their own order.
    EXPECT_EQ(PrintReport(request, c.out, c.err), ExitFindings);
    EXPECT_EQ(c.Out(), "   Велартон\n\n Дата 94/03/11   Фамилия:ИВАНОВ А Н    Пол М   Возpаст 7\n"
                       "   Дополнительная инфоpмация:\n\n");
    EXPECT_EQ(c.Err(), "tavtool: Неверные значения по фактору s\n"
                       "tavtool: Неверные значения по фактору p\n");
}

TEST(ReportCommand, MissingFilesAreTrouble) {
    // Ten bytes are fewer than a counts file needs, so the file opens but ends too early.
    WriteFileBytes("short.dat", "0123456789");
    struct Case {
        const char* counts;
        bool stageBases;
        std::string err;
    } cases[] = {
        {"none.dat", true, "tavtool: cannot read none.dat: No such file or directory (code 2)\n"},
        {"short.dat", true, "tavtool: cannot read short.dat: the file ends too early (code 100)\n"},
        {"counts.dat", false,
         "tavtool: cannot read the text base tav1.txt: No such file or directory (code 2)\n"},
    };
    // A counts file of full length lets the third case get past reading the counts, so that the
    // missing text base is what it reports.
    WriteFileBytes("counts.dat", std::string(ChoiceCountFileBytes, '\0'));
    for (const Case& k : cases) {
        // The second case finds the bases already staged. The case that removes tav1.txt has to
        // stay last: tav.txt remains, and staging again would throw on it.
        if (k.stageBases && !std::filesystem::exists("tav1.txt"))
            StageTextBases();
        if (!k.stageBases)
            std::filesystem::remove("tav1.txt");
        ReportRequest request;
        request.countsPath = k.counts;
        Captured c;
        EXPECT_EQ(PrintReport(request, c.out, c.err), ExitTrouble) << k.counts;
        EXPECT_EQ(c.Out(), "") << k.counts;
        EXPECT_EQ(c.Err(), k.err) << k.counts;
    }
}

// No counts file is written here, yet the messages are about the options, so these are checked
// before the file is read. The lengths lie beyond the fields: the surname has 23 characters for
// 20, the information 81 for 80.
TEST(ReportCommand, HeaderOptionsThatDoNotFitAreRefused) {
    struct Case {
        ReportRequest request;
        std::string err;
    } cases[] = {
        {{"counts.dat", true, false, false, "94/13/01", "", "", "", 0},
         "tavtool: --date \"94/13/01\" is not written YY/MM/DD\n"},
        {{"counts.dat", true, false, false, "94/03/11", "КОНСТАНТИНОПОЛЬСКИЙ А Н", "", "", 0},
         "tavtool: --surname is longer than 20 characters\n"},
        {{"counts.dat", true, false, false, "94/03/11", "", "", std::string(81, 'i'), 0},
         "tavtool: --info is longer than 80 characters\n"},
        {{"counts.dat", true, false, false, "94/03/11", "", "", "€", 0},
         "tavtool: --info has a character outside code page 866\n"},
    };
    for (const Case& k : cases) {
        Captured c;
        EXPECT_EQ(PrintReport(k.request, c.out, c.err), ExitTrouble) << k.err;
        EXPECT_EQ(c.Err(), k.err);
        EXPECT_EQ(c.Out(), "");
    }
}
