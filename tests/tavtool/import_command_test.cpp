// tavtool import: the round trip, the rules a row must pass, where records go, all or none.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <sys/resource.h>

#include "database/base_file.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tests/common/test_files.h"
#include "tests/tavtool/tool_fixture.h"

using namespace tool_fixture;

namespace {

// Runs ImportTable on tables in the working directory and compares its exit code, both output
// streams and the bytes of tav.BAZ with what is expected. Exported turns records into a table by
// way of source.BAZ, and Import writes a table to disk and imports it, so round trips chain the
// two. The hand-made tables are built from Header and GoodRow, with one part altered to reach one
// rule. The base is state shared between imports within a test: records already in it are skipped
// by default, so a case writes or removes tav.BAZ before it imports.
std::string Exported(const std::vector<BaseRecord>& records, TableFormat format) {
    WriteFileBytes("source.BAZ", Image(records));
    Captured c;
    EXPECT_EQ(ExportBase("source.BAZ", format, c.out, c.err), ExitOk);
    return c.Out();
}

// Returns the exit code and leaves the messages in c. The table is always written under the name
// "table", which is why the expected messages begin with "table:" and a line number.
int Import(const std::string& table, Captured& c, bool skipInvalid = false,
           TableFormat format = TableFormat::Csv) {
    WriteFileBytes("table", table);
    return ImportTable("table", "tav.BAZ", format, skipInvalid, c.out, c.err);
}

// Sixteen names for the main round and sixteen for the comparative one, liked before disliked for
// each factor. GoodCounts lists its numbers in this same order, so the two must change together.
// With the five columns that Header puts in front they make the 37 fields that the field count
// messages speak of.
const std::string CountHeader =
    "main_h_liked,main_h_disliked,main_s_liked,main_s_disliked,main_e_liked,main_e_disliked,"
    "main_hy_liked,main_hy_disliked,main_k_liked,main_k_disliked,main_p_liked,main_p_disliked,"
    "main_d_liked,main_d_disliked,main_m_liked,main_m_disliked,comparative_h_liked,"
    "comparative_h_disliked,comparative_s_liked,comparative_s_disliked,comparative_e_liked,"
    "comparative_e_disliked,comparative_hy_liked,comparative_hy_disliked,comparative_k_liked,"
    "comparative_k_disliked,comparative_p_liked,comparative_p_disliked,comparative_d_liked,"
    "comparative_d_disliked,comparative_m_liked,comparative_m_disliked";
const std::string Header = "date,surname,sex,age,info," + CountHeader + "\r\n";
// Every factor 3 liked in the main round and 3 disliked in the comparative one.
const std::string GoodCounts = "3,0,3,0,3,0,3,0,3,0,3,0,3,0,3,0,0,3,0,3,0,3,0,3,0,3,0,3,0,3,0,3";
// Carries its own line break, so copies can be strung together behind Header.
const std::string GoodRow = "94/03/11,ИВАНОВ А Н,М,35,инфо," + GoodCounts + "\r\n";

} // namespace

// A missing base and an empty one must give the same result, in both formats.
TEST(ImportCommand, ExportImportedIntoAnEmptyFileGivesTheSameBytes) {
    const std::vector<BaseRecord> records = AwkwardRecords();
    for (TableFormat format : {TableFormat::Csv, TableFormat::Tsv}) {
        for (bool missing : {true, false}) {
            // The pass before left its four records here; without the removal this import would
            // find them in the base and skip them.
            std::filesystem::remove("tav.BAZ");
            if (!missing)
                WriteFileBytes("tav.BAZ", "");
            Captured c;
            ASSERT_EQ(Import(Exported(records, format), c, false, format), ExitOk) << c.Err();
            EXPECT_EQ(ReadFileBytes("tav.BAZ"), Image(records));
            EXPECT_EQ(c.Out(), "4 records imported as records 1 to 4\n");
            EXPECT_EQ(c.Err(), "");
        }
    }
}

// Most values lie just past a limit: month 13, day 32, age 130, 81 characters of information. The
// date rule looks at ranges and not at the calendar, so 94/02/32 fails here while
// TakesEveryRecordTheShellStores imports 94/02/31. The sex "M" in one row is the Latin letter,
// which only looks like the Cyrillic one that passes.
TEST(ImportCommand, RowsBreakingARuleAreRejectedWithLineAndReason) {
    struct Case {
        std::string row;
        std::string reason;
    } cases[] = {
        {"94/13/11,ИВАНОВ А Н,М,35,," + GoodCounts, "date \"94/13/11\" is not written YY/MM/DD"},
        {"94/02/32,ИВАНОВ А Н,М,35,," + GoodCounts, "date \"94/02/32\" is not written YY/MM/DD"},
        {"99999999,ИВАНОВ А Н,М,35,," + GoodCounts, "date \"99999999\" is not written YY/MM/DD"},
        {"70/01/01,ИВАНОВ А Н,М,35,," + GoodCounts,
         "date \"70/01/01\" has a year the shell never writes (51 to 93)"},
        {"94/03/11,ИВАНОВ А. Н.,М,35,," + GoodCounts,
         "surname \"ИВАНОВ А. Н.\" is not capital Cyrillic letters ending in two initials, "
         "as \"ИВАНОВ А Н\""},
        {"94/03/11,иванов а н,М,35,," + GoodCounts,
         "surname \"иванов а н\" is not capital Cyrillic letters ending in two initials, "
         "as \"ИВАНОВ А Н\""},
        {"94/03/11,ИВАНОВ АН,М,35,," + GoodCounts,
         "surname \"ИВАНОВ АН\" is not capital Cyrillic letters ending in two initials, "
         "as \"ИВАНОВ А Н\""},
        {"94/03/11,КОНСТАНТИНОПОЛЬСКИЙ А Н,М,35,," + GoodCounts,
         "surname \"КОНСТАНТИНОПОЛЬСКИЙ А Н\" is longer than 20 characters"},
        {"94/03/11,ИВАНОВ € Н,М,35,," + GoodCounts,
         "surname \"ИВАНОВ € Н\" has a character outside code page 866"},
        {"94/03/11,ИВАНОВ А Н,M,35,," + GoodCounts, "sex \"M\" is neither М nor Ж"},
        {"94/03/11,ИВАНОВ А Н,м,35,," + GoodCounts, "sex \"м\" is neither М nor Ж"},
        {"94/03/11,ИВАНОВ А Н,М,130,," + GoodCounts,
         "age \"130\" is not a whole number from 0 to 129"},
        {"94/03/11,ИВАНОВ А Н,М,-1,," + GoodCounts,
         "age \"-1\" is not a whole number from 0 to 129"},
        {"94/03/11,ИВАНОВ А Н,М,,," + GoodCounts, "age \"\" is not a whole number from 0 to 129"},
        {"94/03/11,ИВАНОВ А Н,М,35," + std::string(81, 'i') + "," + GoodCounts,
         "info \"" + std::string(40, 'i') + "…\" is longer than 80 characters"},
        {"94/03/11,ИВАНОВ А Н,М,35,\"a\x1B[2J\tb\"," + GoodCounts,
         "info \"a\\x1B[2J\\x09b\" has a control character"},
        {"94/03/11,ИВАНОВ А "
         "Н,М,35,,7,0,3,0,3,0,3,0,3,0,3,0,3,0,3,0,0,3,0,3,0,3,0,3,0,3,0,3,0,3,0,3",
         "main_h_liked \"7\" is not a whole number from 0 to 6"},
        {"94/03/11,ИВАНОВ А "
         "Н,М,35,,3,0,3,0,3,0,3,0,3,0,3,0,3,0,3,x,0,3,0,3,0,3,0,3,0,3,0,3,0,3,0,3",
         "main_m_disliked \"x\" is not a whole number from 0 to 6"},
        {"94/03/11,ИВАНОВ А Н,М,35,," + GoodCounts + ",extra", "has 38 fields, the header 37"},
        {"94/03/11,ИВАНОВ А Н,М,35", "has 4 fields, the header 37"},
    };
    for (const Case& k : cases) {
        // Starting from one stored record lets the last check tell an untouched base from one that
        // was emptied or replaced.
        WriteFileBytes("tav.BAZ", Bytes(AwkwardRecords()[0]));
        Captured c;
        // The row stands on line 3, behind a row that passes.
        EXPECT_EQ(Import(Header + GoodRow + k.row + "\r\n", c), ExitFindings) << k.row;
        // The good row in front of the bad one is held back too: a single rejected row stops the
        // whole table unless skipping was asked for.
        EXPECT_EQ(c.Err(),
                  "tavtool: table:3: " + k.reason + "\ntavtool: 1 row rejected; nothing imported\n")
            << k.row;
        EXPECT_EQ(ReadFileBytes("tav.BAZ"), Bytes(AwkwardRecords()[0])) << k.row;
    }
}

// Skipping still returns ExitFindings although two records go in, so a caller can tell that rows
// were left out. The line saying that nothing was imported must not appear.
TEST(ImportCommand, SkipInvalidStoresTheRowsThatPass) {
    Captured c;
    std::string bad = "94/03/11,ИВАНОВ А Н,Х,35,инфо," + GoodCounts + "\r\n";
    EXPECT_EQ(Import(Header + bad + GoodRow + "\r\n" + bad + GoodRow, c, true), ExitFindings);
    EXPECT_EQ(c.Err(), "tavtool: table:2: sex \"Х\" is neither М nor Ж\n"
                       "tavtool: table:5: sex \"Х\" is neither М nor Ж\n");
    EXPECT_EQ(c.Out(), "2 records imported as records 1 to 2\n");
    EXPECT_EQ(ReadFileBytes("tav.BAZ").size(), 2u * BaseRecordSize);
}

TEST(ImportCommand, RecordsGoBehindTheLastLiveOneAsAStoreWrites) {
    const std::vector<BaseRecord> awkward = AwkwardRecords();
    // The cases preload only records 0 and 1, so neither imported record is already in the base
    // and both have to be written.
    const std::string table = Exported({awkward[2], awkward[3]}, TableFormat::Csv);
    struct Case {
        std::string before;
        std::string after;
    } cases[] = {
        // Three free slots: the first two are taken, the third stays.
        {Image({awkward[0], FreeSlot(), FreeSlot(), FreeSlot()}),
         Image({awkward[0], awkward[2], awkward[3], FreeSlot()})},
        // One free slot: the second record makes the file longer.
        {Image({awkward[0], awkward[1], FreeSlot()}), Image(awkward)},
        // Bytes that make no record are overwritten by the record added at the end.
        {Image({awkward[0], awkward[1]}) + "tail", Image(awkward)},
        // A free slot among live records stays where it is.
        {Image({awkward[0], FreeSlot(), awkward[1]}),
         Image({awkward[0], FreeSlot(), awkward[1], awkward[2], awkward[3]})},
    };
    for (const Case& k : cases) {
        WriteFileBytes("tav.BAZ", k.before);
        Captured c;
        ASSERT_EQ(Import(table, c), ExitOk) << c.Err();
        // Comparing the whole image checks the position of the new records as well as their
        // content. In the last case the live records are 1 and 3, so the import goes to 4 and 5
        // and slot 2 stays free.
        EXPECT_EQ(ReadFileBytes("tav.BAZ"), k.after);
    }
}

// Makes the write fail partway by lowering the process's file size limit, then checks that the old
// base is intact.
TEST(ImportCommand, AFailedWriteLeavesTheFileAsItWas) {
    const std::string before = Image({AwkwardRecords()[0], FreeSlot()});
    WriteFileBytes("tav.BAZ", before);
    std::string table = Header;
    // The free slot takes the first row and the rest lengthen the file, giving 1 + 40 = 41
    // records, far beyond the four that the limit lets through.
    for (int i = 0; i < 40; ++i)
        table += GoodRow;
    // Written before the limit is set, because the limit holds for the test's own writes as well.
    // For the same reason ImportTable is called directly below: the Import helper would write the
    // table again.
    WriteFileBytes("table", table);
    // The file written beside may not grow past four records.
    rlimit old = {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Copied from the old limits so that only the soft limit changes. A lowered hard limit could
    // not be raised again without privileges.
    rlimit small = old;
    small.rlim_cur = 4 * BaseRecordSize;
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
    // with EFBIG instead, which is code 27 in the expected message.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    Captured c;
    int code = ImportTable("table", "tav.BAZ", TableFormat::Csv, false, c.out, c.err);
    // Limit and handler are put back before any expectation runs, so a failed check cannot leave
    // them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(code, ExitTrouble);
    EXPECT_EQ(c.Err(), "tavtool: cannot write tav.BAZ: File too large (code 27)\n");
    EXPECT_EQ(ReadFileBytes("tav.BAZ"), before);
    // The test has the directory to itself, so listing it shows a leftover partial file whatever
    // its name is.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"tav.BAZ", "tav.BAZ.lock", "table"}))
        << "nothing left beside the file but its lock";
}

// Starts one record short of the limit, at 32766. Two rows would make 32768, so both are refused,
// although the first alone would fit; one row then brings the base to exactly 32767.
TEST(ImportCommand, AFullFileTakesNothing) {
    std::string image;
    const std::string live = Bytes(AwkwardRecords()[0]);
    for (int i = 0; i < MaxBaseRecords - 1; ++i)
        image += live;
    WriteFileBytes("tav.BAZ", image);
    Captured c;
    EXPECT_EQ(Import(Header + GoodRow + GoodRow, c), ExitFindings);
    EXPECT_EQ(c.Err(), "tavtool: tav.BAZ would hold more than 32767 records; nothing imported\n");
    EXPECT_EQ(ReadFileBytes("tav.BAZ").size(), image.size());
    // Goes on with the same base, which the refused import must have left usable.
    Captured one;
    EXPECT_EQ(Import(Header + GoodRow, one), ExitOk) << one.Err();
    EXPECT_EQ(ReadFileBytes("tav.BAZ").size(), image.size() + BaseRecordSize);
}

// Apart from the code page 1251 case, the options are the defaults, so the semicolon and tab
// tables pass only if the separator is found from the table itself.
TEST(ImportCommand, TablesFromElsewhere) {
    // Filled by position, so a change in the order of the fields of ImportOptions changes what
    // this means.
    const ImportOptions cp1251 = {TableFormat::Csv, 0, true, false, false};
    std::string semicolons = Header + GoodRow;
    // Replacing each comma is enough because no field of Header or GoodRow contains a comma, a
    // semicolon or a quote.
    for (char& c : semicolons)
        c = c == ',' ? ';' : c;
    // Its escapes undone: the TSV form export writes.
    std::string tabs = Header + "94/03/11,ИВАНОВ А Н,М,35,a\\\\b," + GoodCounts + "\r\n";
    // The information field holds two backslashes in the table, the escaped form of one.
    for (char& c : tabs)
        c = c == ',' ? '\t' : c;
    // "ИВАНОВ А Н" and "М" in code page 1251.
    const std::string windows =
        Header + "94/03/11,\xC8\xC2\xC0\xCD\xCE\xC2 \xC0 \xCD,\xCC,35,," + GoodCounts + "\r\n";
    struct Case {
        const char* name;
        std::string table;
        int code;
        std::string err;
        ImportOptions options = {};
    } cases[] = {
        // Spreadsheets put a byte order mark first, order columns their own way, use LF.
        {"bom, other order, LF",
         "\xEF\xBB\xBFsurname,extra,date,sex,age,info," + CountHeader +
             "\nИВАНОВ А Н,x,94/03/11,М,35,инфо," + GoodCounts + "\n",
         ExitOk, ""},
        {"date from date_iso",
         "date,surname,sex,age,info," + CountHeader + ",date_iso\r\n,ИВАНОВ А Н,М,35,инфо," +
             GoodCounts + ",1994-03-11\r\n",
         ExitOk, ""},
        {"no header", "", ExitTrouble, "tavtool: table: no header row\n"},
        {"a column missing", "date,surname,sex,age\r\n", ExitTrouble,
         "tavtool: table: the header has no column \"info\" (the columns are separated by "
         "commas)\n"},
        {"quote not closed", Header + "94/03/11,ИВАНОВ А Н,М,35,\"инфо," + GoodCounts + "\r\n",
         ExitFindings,
         "tavtool: table:2: a quoted field is not closed\n"
         "tavtool: 1 row rejected; nothing imported\n"},
        // Russian-locale spreadsheets separate by semicolons; others save tab-separated text.
        {"semicolons", semicolons, ExitOk, ""},
        {"tabs", tabs, ExitOk, ""},
        {"a column twice", "date,surname,date,sex,age,info," + CountHeader + "\r\n", ExitTrouble,
         "tavtool: table: the header names the column \"date\" twice\n"},
        {"date and date_iso disagree",
         "date,surname,sex,age,info," + CountHeader +
             ",date_iso\r\n94/03/11,ИВАНОВ А Н,М,35,инфо," + GoodCounts + ",1994-03-12\r\n",
         ExitFindings,
         "tavtool: table:2: date \"94/03/11\" and date_iso \"1994-03-12\" disagree\n"
         "tavtool: 1 row rejected; nothing imported\n"},
        // Code page 1251 is said once, not echoed row by row, and read when asked for.
        {"code page 1251 unasked", windows, ExitTrouble,
         "tavtool: table is not UTF-8; a table saved in the Windows Cyrillic code page is read "
         "with --encoding cp1251\n"},
        {"code page 1251 asked for", windows, ExitOk, "", cp1251},
    };
    for (const Case& k : cases) {
        // An accepted case must leave exactly one record, so what the case before stored has to
        // go.
        std::filesystem::remove("tav.BAZ");
        Captured c;
        WriteFileBytes("table", k.table);
        EXPECT_EQ(ImportTable("table", "tav.BAZ", k.options, c.out, c.err), k.code) << k.name;
        EXPECT_EQ(c.Err(), k.err) << k.name;
        if (k.code == ExitOk) {
            const std::string bytes = ReadFileBytes("tav.BAZ");
            // An assertion and not an expectation: the span below has a fixed length, and a
            // shorter file would be read past its end.
            ASSERT_EQ(bytes.size(), std::size_t(BaseRecordSize)) << k.name;
            BaseRecord stored = DecodeBaseRecord(std::span<const uint8_t, BaseRecordSize>(
                reinterpret_cast<const uint8_t*>(bytes.data()), BaseRecordSize));
            // For the date_iso case the date column is empty, so this value can only come from
            // 1994-03-11.
            EXPECT_EQ(stored.date.View(), "94/03/11") << k.name;
            // The base holds code page 866, so this also shows that the table in code page 1251
            // was converted and not copied.
            EXPECT_EQ(stored.surname.View(), Utf8ToCp866("ИВАНОВ А Н")) << k.name;
            // Only this table has an escape to undo: two backslashes come back as one.
            if (std::string_view(k.name) == "tabs") {
                EXPECT_EQ(stored.info.View(), "a\\b");
            }
        }
    }
}

// What the shell stores as typed comes back: counts whose totals are not 6 (all zero among
// them), a day the calendar lacks, a formula-like information line.
TEST(ImportCommand, TakesEveryRecordTheShellStores) {
    const std::vector<BaseRecord> records = {
        Record("94/02/31", "ИВАНОВ А Н", "М", 35, "", ChoiceCounts{}),
        Record("26/12/25", "ПЕТРОВА О И", "Ж", 129, "=1+2", CountsOf({}, {})),
        Record("99/04/31", "ЩЕРБАКОВ Я Я", "М", 0, "-минус, @собака", ValidCounts(1)),
    };
    std::filesystem::remove("tav.BAZ");
    Captured c;
    const std::string table = Exported(records, TableFormat::Csv);
    // The date is followed by an empty ISO column, since February has no day 31. The import
    // accepts that and relies on the date as stored.
    EXPECT_NE(table.find(",94/02/31,,"), std::string::npos) << "no ISO form of no day";
    // Export puts an apostrophe before text that a spreadsheet would take for a formula. The
    // comparison of bytes below shows that the import takes it off again.
    EXPECT_NE(table.find(",'=1+2,"), std::string::npos) << table;
    ASSERT_EQ(Import(table, c), ExitOk) << c.Err();
    EXPECT_EQ(ReadFileBytes("tav.BAZ"), Image(records));
}

// A table larger than the largest valid one is refused before it is read whole.
TEST(ImportCommand, ATableBeyondTheLargestIsRefused) {
    WriteFileBytes("tav.BAZ", "");
    // Sparse: the size alone refuses it.
    WriteFileBytes("table", Header);
    // 32768 * 2048 is 67108864 bytes, the 64 MiB of the message; the added byte makes the table
    // the smallest that is refused.
    std::filesystem::resize_file("table", std::size_t(MaxBaseRecords + 1) * 2048 + 1);
    Captured c;
    // Called directly, because the Import helper would replace the enlarged table.
    EXPECT_EQ(ImportTable("table", "tav.BAZ", TableFormat::Csv, false, c.out, c.err), ExitTrouble);
    EXPECT_EQ(c.Err(), "tavtool: table is larger than the largest table of 32767 records (64 "
                       "MiB); nothing imported\n");
    EXPECT_EQ(ReadFileBytes("tav.BAZ"), "");
}

// The same table imported twice adds nothing the second time; records equal in every stored
// field to a live one are counted and skipped, whatever the unused ends of its fields hold.
TEST(ImportCommand, RecordsAlreadyInTheBaseAreSkippedUnlessAllowed) {
    const std::vector<BaseRecord> records = AwkwardRecords();
    const std::string table = Exported(records, TableFormat::Csv);
    std::filesystem::remove("tav.BAZ");
    Captured first;
    ASSERT_EQ(Import(table, first), ExitOk) << first.Err();
    // Finding nothing new to store is a success, with ExitOk and nothing on the error stream.
    Captured second;
    EXPECT_EQ(Import(table, second), ExitOk) << second.Err();
    EXPECT_EQ(second.Out(), "4 records already in the base, skipped\nno records imported\n");
    EXPECT_EQ(ReadFileBytes("tav.BAZ"), Image(records));

    // One of them in the base, behind a free slot, with junk after its surname's end.
    std::string before = Image({FreeSlot(), records[1]});
    // Byte 29 of a record is the last character of a surname of full length. A surname shorter
    // than 19 leaves it unused, so the junk changes the stored bytes without changing the surname.
    ASSERT_LT(records[1].surname.View().size(), 19u);
    before[BaseRecordSize + 29] = 'Z';
    WriteFileBytes("tav.BAZ", before);
    Captured mixed;
    EXPECT_EQ(Import(table, mixed), ExitOk) << mixed.Err();
    // The base has two slots, a free one and a live one. The free slot lies before the last live
    // record and is not filled, so the three new records become 3 to 5.
    EXPECT_EQ(mixed.Out(), "1 record already in the base, skipped\n"
                           "3 records imported as records 3 to 5\n");
    EXPECT_EQ(ReadFileBytes("tav.BAZ"),
              before + Bytes(records[0]) + Bytes(records[2]) + Bytes(records[3]));

    // --allow-duplicates keeps them all.
    WriteFileBytes("tav.BAZ", Image(records));
    WriteFileBytes("table", table);
    // The helper has no parameter for this option, so the options are passed to ImportTable
    // directly.
    ImportOptions allowing;
    allowing.allowDuplicates = true;
    Captured allowed;
    EXPECT_EQ(ImportTable("table", "tav.BAZ", allowing, allowed.out, allowed.err), ExitOk);
    EXPECT_EQ(allowed.Out(), "4 records imported as records 5 to 8\n");
    EXPECT_EQ(ReadFileBytes("tav.BAZ"), Image(records) + Image(records));
}
