// tavtool series: the subject's group, its profile and sign lines, and the formula's lines.
#include <gtest/gtest.h>

#include "database/base_file.h"
#include "platform/headless/headless.h"
#include "screens/show_formula.h"
#include "shell/exam_state.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tests/common/test_files.h"
#include "tests/tavtool/tool_fixture.h"

using namespace tool_fixture;

namespace {

// Runs ShowSeries on small record files built in memory and compares what it prints, down to the
// spacing. Group() supplies the records, Image() turns them into the bytes of tav.BAZ in the
// current folder, and Captured keeps both output streams for comparison. Each test writes the file
// anew before it reads it. The last test also drives the shell's own formula window over the same
// file, so the command and the window must agree on the formula's lines.
const Pairs First = {{{0, 1}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {3, 1}, {0, 3}, {4, 2}}};
// As the expected profile shows, 0 or 1 choices on a side give no sign and 2 or more give one: e
// {1, 0} is "0", hy {2, 0} is "+", k {2, 3} is "+-". Four on a side bring "!", so d {1, 4} is
// "-!".
const Pairs Second = {{{0, 1}, {3, 1}, {1, 0}, {2, 0}, {2, 3}, {2, 2}, {1, 4}, {1, 1}}};
const Pairs Rest = {{{2, 3}, {3, 1}, {1, 1}, {2, 2}, {0, 4}, {1, 1}, {2, 1}, {2, 1}}};

BaseRecord Exam(std::string_view date, std::string_view surname, const Pairs& main) {
    return Record(date, surname, "М", 40, "", CountsOf(main, Rest));
}

// The subject's two examinations among others whose surnames differ only in spaces or case,
// a free slot among them, and free slots behind them that still hold the subject's surname.
std::vector<BaseRecord> Group() {
    BaseRecord freed = Exam("99999999", "ИВАНОВ А Н", Second);
    return {Exam("94/03/11", "ИВАНОВ А Н", First),
            Exam("94/04/01", "ИВАНОВ  А Н", Second),
            Exam("99999999", "ПЕТРОВ П П", First),
            Exam("94/05/02", "Иванов А Н", Second),
            Exam("95/06/12", "ИВАНОВ А Н", Second),
            Exam("94/05/02", "ИВАНОВ А Н ", First),
            freed,
            freed};
}

} // namespace

TEST(SeriesCommand, ProfilesSignsAndTheFormulaOfTheSubjectAlone) {
    WriteFileBytes("tav.BAZ", Image(Group()));
    Captured c;
    ASSERT_EQ(ShowSeries("ИВАНОВ А Н", "tav.BAZ", c.out, c.err), ExitOk) << c.Err();
    // Records are numbered by their place in the file from 1, hence 1 and 5. The counts under the
    // sign table agree with the signs 0 and +- without "!": m has +-! and 0, so m1, while k has 0
    // and +-, so k2. The closing 1.67 agrees with five 0 signs over three plain +-, 5 / 3.
    EXPECT_EQ(c.Out(), "ИВАНОВ А Н: 2 examinations\n"
                       "\n"
                       "record  date      main round                                              "
                       "second plan\n"
                       "     1  94/03/11  h0.s+.  e+-.hy-.  k0.p+.  d-.m+-!.                      "
                       "h+-!.s+!!.  e+-.hy+-!.  k-!!.p+-!.  d+-!.m.\n"
                       "     5  95/06/12  h0.s+.  e0.hy+.  k+-.p+-.  d-!.m0.                      "
                       "h+-!.s.  e+.hy+-!.  k.p+-.  d.m+-.\n"
                       "\n"
                       "record  date      h     s     e     hy    k     p     d     m\n"
                       "     1  94/03/11  0     +     +-    -     0     +     -     +-!\n"
                       "     5  95/06/12  0     +     0     +     +-    +-    -!    0\n"
                       "\n"
                       "   Проведено исследований:2   h2 s0 e2 hy0 k2 p1 d0 m1 \n"
                       "\n"
                       "  h2 e2 k2 \n"
                       "  ----------------------\n"
                       "  p1 m1 \n"
                       "  ----------------------\n"
                       "  s0(+) hy0(-) d0(-) \n"
                       "\n"
                       "        k2=1.67\n");
    EXPECT_EQ(c.Err(), "");
}

TEST(SeriesCommand, OneExaminationGivesNoFormula) {
    WriteFileBytes("tav.BAZ", Image(Group()));
    Captured c;
    // The surname with two spaces belongs to record 2 alone, so a match that folded spaces would
    // find more examinations and print a formula.
    ASSERT_EQ(ShowSeries("ИВАНОВ  А Н", "tav.BAZ", c.out, c.err), ExitOk);
    EXPECT_TRUE(c.Out().ends_with("\n\nТолько одно исследование, расчет невозможен\n")) << c.Out();
}

TEST(SeriesCommand, NoExaminationIsAFinding) {
    WriteFileBytes("tav.BAZ", Image(Group()));
    Captured c;
    EXPECT_EQ(ShowSeries("СИДОРОВ С С", "tav.BAZ", c.out, c.err), ExitFindings);
    EXPECT_EQ(c.Out(), "");
    EXPECT_EQ(c.Err(), "tavtool: no examination of \"СИДОРОВ С С\" in tav.BAZ\n");
}

// The browser's F1 over the same file, on every live record (the free slot among them too, as
// the browser takes it): "tav.frm" holds the very lines that series ends with.
TEST(SeriesCommand, FormulaIsWhatTheBrowsersF1Writes) {
    const std::vector<BaseRecord> group = Group();
    WriteFileBytes("tav.BAZ", Image(group));
    const int16_t last = 5;
    for (int16_t cursor = 0; cursor <= last; ++cursor) {
        // The state is global, so it is reset to keep one cursor's run from leaking into the next.
        ExamState = ExamStateRecord{};
        ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
        // The Esc is queued before ShowFormula starts, so that the window finds a key waiting and
        // returns.
        HeadlessType("\x1b");
        ShowFormula(ShellBase, cursor, last, nullptr);
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
        std::string formula = Cp866ToUtf8(ReadFileBytes("tav.frm"));
        std::erase(formula, '\r');
        // An empty text would reduce the comparison below to a check for a blank line at the end.
        ASSERT_FALSE(formula.empty()) << cursor;
        Captured c;
        ASSERT_EQ(ShowSeries(Cp866ToUtf8(group[cursor].surname.View()), "tav.BAZ", c.out, c.err),
                  ExitOk);
        EXPECT_TRUE(c.Out().ends_with("\n\n" + formula)) << cursor << "\n" << c.Out() << formula;
    }
}
