// tavtool export: the columns of a row, the TSV form, which records are rows, bad files.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/base_file.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tests/common/test_files.h"
#include "tests/tavtool/tool_fixture.h"

using namespace tool_fixture;

namespace {

// Exports small and oversized base files and checks the table text, the exit code and the
// messages. Each test writes its file, runs ExportBase into a Captured, and mostly reads the
// output through Lines, which cuts it at CR LF. Main and Comparative are the answers of the two
// rounds from which the expected signs and codes of a full row follow.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // After the loop start stands behind the last CR LF. For "a\r\nb" it is 3 while the size is 4,
    // so an unfinished last row fails here instead of being dropped unseen.
    EXPECT_EQ(start, text.size()) << "the last row ends with CR LF";
    return lines;
}

// h 4/0, s 1/2, e 0/0, hy 2/2, k 6/0, p 0/3, d 2/0, m 0/6 in the main round.
const Pairs Main = {{{4, 0}, {1, 2}, {0, 0}, {2, 2}, {6, 0}, {0, 3}, {2, 0}, {0, 6}}};
// Each factor's pairs here and in Main add up to 6, as s does with 1 + 2 + 2 + 1. Changing one
// pair alone would break that total, and the row below expects valid_totals to be 1.
const Pairs Comparative = {{{1, 1}, {2, 1}, {3, 3}, {1, 1}, {0, 0}, {2, 1}, {2, 2}, {0, 0}}};

} // namespace

TEST(ExportCommand, RowHoldsTheSubjectCountsSignsCodesAndValidity) {
    WriteFileBytes("tav.BAZ",
                   Bytes(Record("94/03/11", "ИВАНОВ А Н", "М", 35, "первое, \"с\" кавычками",
                                CountsOf(Main, Comparative))));
    Captured c;
    ASSERT_EQ(ExportBase("tav.BAZ", TableFormat::Csv, c.out, c.err), ExitOk);
    std::vector<std::string> lines = Lines(c.Out());
    // The test must stop here on a wrong count, because the lines below index the vector directly.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "record,date,date_iso,surname,sex,age,info,"
              "main_h_liked,main_h_disliked,main_s_liked,main_s_disliked,main_e_liked,"
              "main_e_disliked,main_hy_liked,main_hy_disliked,main_k_liked,main_k_disliked,"
              "main_p_liked,main_p_disliked,main_d_liked,main_d_disliked,main_m_liked,"
              "main_m_disliked,comparative_h_liked,comparative_h_disliked,comparative_s_liked,"
              "comparative_s_disliked,comparative_e_liked,comparative_e_disliked,"
              "comparative_hy_liked,comparative_hy_disliked,comparative_k_liked,"
              "comparative_k_disliked,comparative_p_liked,comparative_p_disliked,"
              "comparative_d_liked,comparative_d_disliked,comparative_m_liked,"
              "comparative_m_disliked,sign_h,sign_s,sign_e,sign_hy,sign_k,sign_p,sign_d,sign_m,"
              "second_plan_sign_h,second_plan_sign_s,second_plan_sign_e,second_plan_sign_hy,"
              "second_plan_sign_k,second_plan_sign_p,second_plan_sign_d,second_plan_sign_m,"
              "profile_codes,second_plan_codes,valid_totals");
    // In this row the number of exclamation marks is the larger count less 3: h 4/0 gives +! and k
    // 6/0 gives +!!!. The second-plan signs fit both rounds added together: h becomes 5/1 and +!!,
    // p becomes 2/4 and +-!. The code columns repeat these signs behind the factor names, with two
    // spaces between pairs of factors.
    EXPECT_EQ(lines[1], "1,94/03/11,1994-03-11,ИВАНОВ А Н,М,35,\"первое, \"\"с\"\" кавычками\","
                        "4,0,1,2,0,0,2,2,6,0,0,3,2,0,0,6,"
                        "1,1,2,1,3,3,1,1,0,0,2,1,2,2,0,0,"
                        "+!,-,0,+-,+!!!,-,+,-!!!,"
                        "+!!,+-,+-,+-,+!!!,+-!,+-!,-!!!,"
                        "h+!.s-.  e0.hy+-.  k+!!!.p-.  d+.m-!!!.,"
                        "h+!!.s+-.  e+-.hy+-.  k+!!!.p+-!.  d+-!.m-!!!.,1");
    EXPECT_EQ(c.Err(), "");
}

TEST(ExportCommand, TsvEscapesWhatWouldBreakAField) {
    // The info holds a real tab and CR LF, and also a typed backslash followed by n. The backslash
    // must come out doubled, or a reader could not tell that pair from an escaped line feed.
    // Quotes and commas stay as they are in TSV.
    WriteFileBytes("tav.BAZ", Bytes(Record("94/03/11", "ИВАНОВ А Н", "Ж", 7,
                                           "a\tb\\n \"q\", c\r\nd", ValidCounts(0))));
    Captured c;
    ASSERT_EQ(ExportBase("tav.BAZ", TableFormat::Tsv, c.out, c.err), ExitOk);
    std::vector<std::string> lines = Lines(c.Out());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(
        lines[0].starts_with("record\tdate\tdate_iso\tsurname\tsex\tage\tinfo\tmain_h_liked\t"));
    EXPECT_TRUE(lines[1].starts_with("1\t94/03/11\t1994-03-11\tИВАНОВ А Н\tЖ\t7\t"
                                     "a\\tb\\\\n \"q\", c\\r\\nd\t"))
        << lines[1];
}

TEST(ExportCommand, RowsAreTheRecordsUpToTheLastLiveOneWithTheirNumbers) {
    std::vector<BaseRecord> records = AwkwardRecords();
    // A free slot among live records (live to the shell, as the browser shows it), free
    // slots behind them, and bytes that make no record.
    records.insert(records.begin() + 1, FreeSlot());
    records.push_back(FreeSlot());
    records.push_back(FreeSlot());
    WriteFileBytes("tav.BAZ", Image(records) + "xyz");
    Captured c;
    ASSERT_EQ(ExportBase("tav.BAZ", TableFormat::Csv, c.out, c.err), ExitOk);
    std::vector<std::string> numbers;
    // The record number is the first column and holds no comma, so the text before the first comma
    // is the whole field.
    for (const std::string& line : Lines(c.Out()))
        numbers.push_back(line.substr(0, line.find(',')));
    // Row 2 is the free slot put between live records. Rows keep their place in the file as
    // number, counted from 1, and the two slots at 6 and 7 give none.
    EXPECT_EQ(numbers, (std::vector<std::string>{"record", "1", "2", "3", "4", "5"}));
}

TEST(ExportCommand, EmptyOrAllFreeGivesTheHeaderAlone) {
    // Neither file has a live record, so there is no last live one to export up to; this is still
    // ExitOk.
    for (const std::string& image : {std::string(), Image({FreeSlot(), FreeSlot()})}) {
        WriteFileBytes("tav.BAZ", image);
        Captured c;
        ASSERT_EQ(ExportBase("tav.BAZ", TableFormat::Csv, c.out, c.err), ExitOk);
        EXPECT_EQ(Lines(c.Out()).size(), 1u);
    }
}

TEST(ExportCommand, UnreadableFileIsTroubleWithItsCode) {
    std::filesystem::create_directory("folder");
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"missing.BAZ", "tavtool: cannot read missing.BAZ: No such file or directory (code 2)\n"},
        {"folder", "tavtool: cannot read folder: not a regular file (code 21)\n"},
        {"/dev/null", "tavtool: cannot read /dev/null: not a regular file (code 21)\n"},
    };
    for (const Case& k : cases) {
        Captured c;
        EXPECT_EQ(ExportBase(k.path, TableFormat::Csv, c.out, c.err), ExitTrouble) << k.path;
        // Not even the header may come out, or a failed export would look like that of an empty
        // file.
        EXPECT_EQ(c.Out(), "") << k.path;
        EXPECT_EQ(c.Err(), k.message);
    }
}

// Records past the last an index can name are not exported, and the export says so.
TEST(ExportCommand, RecordsBeyondTheLastIndexAreSaid) {
    const std::string live = Bytes(AwkwardRecords()[0]);
    std::string image;
    image.reserve((MaxBaseRecords + 2) * live.size());
    for (int n = 0; n < MaxBaseRecords + 2; ++n)
        image += live;
    WriteFileBytes("tav.BAZ", image);
    Captured c;
    // The rows that can be named are still written, so the exit code and the message are what tell
    // that the table is incomplete.
    EXPECT_EQ(ExportBase("tav.BAZ", TableFormat::Csv, c.out, c.err), ExitFindings);
    EXPECT_EQ(c.Err(), "tavtool: tav.BAZ: 2 records beyond the 32767 an index can name are not "
                       "exported\n");
    // The header and 32767 rows make 32768 lines.
    EXPECT_EQ(Lines(c.Out()).size(), std::size_t(MaxBaseRecords + 1));
}
