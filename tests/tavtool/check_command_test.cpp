// tavtool check: each planted fault of a damaged file found, with its record and offset.
#include <gtest/gtest.h>

#include "database/base_file.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tests/common/test_files.h"
#include "tests/tavtool/tool_fixture.h"

using namespace tool_fixture;

namespace {

// Runs CheckBase over damaged base files and compares its exit code and report text. Good gives
// the bytes of one sound record, Poked overwrites some of them, and Count encodes a value to poke
// into the counts. Each case writes tav.BAZ anew, so nothing carries over from the case before.
// Findings turn the exit code into ExitFindings, while remarks alone leave it at ExitOk.
std::string Good(int seed = 0) {
    return Bytes(Record("94/03/11", "ИВАНОВ А Н", "М", 35, "инфо", ValidCounts(seed)));
}

// Offsets within a record: date length 0 and text 1, surname length 9 and text 10, sex 30, age 31,
// info length 32, counts 113 to 176. The replacement must fit inside the bytes; then the length
// stays the same and the records behind keep their offsets.
std::string Poked(std::string bytes, std::size_t offset, std::string_view with) {
    bytes.replace(offset, with.size(), with);
    return bytes;
}

// A count as stored: two bytes, low one first.
std::string Count(int16_t value) {
    // Splitting the unsigned pattern keeps negative values plain: -1 is 0xFFFF and gives FF FF, 7
    // gives 07 00.
    const auto bits = uint16_t(value);
    return {char(bits & 0xFF), char(bits >> 8)};
}

} // namespace

TEST(CheckCommand, FindsEveryPlantedFault) {
    const std::string freeSlot = Bytes(FreeSlot());
    // Findings number records from 1 but count offsets from the start of the file, so the surname
    // length of record 2 is at 177 + 9 = 186. Counts run liked, disliked for each factor, main
    // round first: index 3 is main_s_disliked at 113 + 6 = 119, index 30 is comparative_m_liked at
    // 113 + 60 = 173.
    struct Case {
        const char* name;
        std::string image;
        std::string findings;
    } cases[] = {
        {"sound", Good() + Good(1) + freeSlot, ""},
        {"trailing bytes", Good() + Good(1) + "12345",
         "offset 354: 5 trailing bytes make no whole record\n"},
        {"free slot among live records", Good() + freeSlot + Good(1) + freeSlot,
         "record 2, offset 177: free slot before the last live record 3; the browser lists it\n"},
        {"length bytes beyond the fields",
         Good() + Poked(Poked(Poked(Good(), 0, "\x09"), 9, "\x15"), 32, "\xC8"),
         "record 2, offset 177: date length byte 9 exceeds its width 8\n"
         "record 2, offset 186: surname length byte 21 exceeds its width 20\n"
         "record 2, offset 209: info length byte 200 exceeds its width 80\n"},
        {"counts outside 0 to 6",
         Poked(Poked(Good(), 113 + 2 * 3, Count(-1)), 113 + 2 * 30, Count(7)),
         "record 1, offset 119: count main_s_disliked is -1, outside 0 to 6\n"
         "record 1, offset 173: count comparative_m_liked is 7, outside 0 to 6\n"},
        {"dates", Poked(Good(), 1, "94-03-11") + Poked(Good(), 1, "94/13/30"),
         "record 1, offset 0: date \"94-03-11\" is not written YY/MM/DD\n"
         "record 2, offset 177: date \"94/13/30\" is not written YY/MM/DD\n"},
        {"years the shell never writes",
         Poked(Good(), 1, "51/01/01") + Poked(Good(), 1, "93/12/31"),
         "record 1, offset 0: date \"51/01/01\" has a year the shell never writes (51 to 93)\n"
         "record 2, offset 177: date \"93/12/31\" has a year the shell never writes (51 to "
         "93)\n"},
        {"surname", Poked(Good(), 10, Utf8ToCp866("Иванов")),
         "record 1, offset 9: surname \"Иванов А Н\" breaks the entry rule\n"},
        {"control codes shown as such", Poked(Good(), 10, "\x01\x1B"),
         "record 1, offset 9: surname \"\\x01\\x1BАНОВ А Н\" breaks the entry rule\n"},
        {"sex and age", Poked(Good(), 30, "M\xC8"),
         "record 1, offset 30: sex byte 77 is neither М nor Ж\n"
         "record 1, offset 31: age 200 is above 129\n"},
    };
    for (const Case& k : cases) {
        WriteFileBytes("tav.BAZ", k.image);
        Captured c;
        EXPECT_EQ(CheckBase("tav.BAZ", c.out, c.err), k.findings.empty() ? ExitOk : ExitFindings)
            << k.name;
        std::string out = c.Out();
        // Cuts off the summary line, which comes last, so that a sound file leaves an empty text
        // to compare.
        EXPECT_EQ(out.substr(0, out.rfind("records: ")), k.findings) << k.name;
        EXPECT_EQ(c.Err(), "") << k.name;
    }
}

// What the shell stores as typed: counts whose totals are not 6 (its manual entry, all zero
// among them) and a day the calendar lacks (its date window): remarks, and the exit says
// nothing is wrong.
TEST(CheckCommand, WhatTheShellStoresIsARemarkNotDamage) {
    const std::string zero = Bytes(Record("94/03/11", "ИВАНОВ А Н", "М", 35, "", ChoiceCounts{}));
    // A factor's four counts are liked and disliked in both rounds, and the remark points at the
    // first of them. For e that is index 4, at 113 + 8 = 121; putting 4 there in place of 2 lifts
    // the sum from 6 to 8.
    struct Case {
        const char* name;
        std::string image;
        std::string remarks;
    } cases[] = {
        {"totals rule", Poked(Poked(Good(), 113 + 2 * 4, Count(4)), 113 + 2 * 6, Count(1)),
         "record 1, offset 121: remark: the four counts of factor e add up to 8, not 6\n"
         "record 1, offset 125: remark: the four counts of factor hy add up to 4, not 6\n"},
        {"all zero", zero,
         "record 1, offset 113: remark: the four counts of factor h add up to 0, not 6\n"},
        {"a day the calendar lacks", Poked(Good(), 1, "94/02/31") + Poked(Good(), 1, "95/02/29"),
         "record 1, offset 0: remark: date \"94/02/31\" names no day of the calendar, as the "
         "date window takes it\n"
         "record 2, offset 177: remark: date \"95/02/29\" names no day of the calendar, as the "
         "date window takes it\n"},
    };
    for (const Case& k : cases) {
        WriteFileBytes("tav.BAZ", k.image);
        Captured c;
        EXPECT_EQ(CheckBase("tav.BAZ", c.out, c.err), ExitOk) << k.name;
        std::string out = c.Out();
        // The all-zero record has a remark for each of its eight factors.
        EXPECT_TRUE(out.starts_with(k.remarks)) << k.name << "\n" << out;
        EXPECT_NE(out.find("findings: 0, remarks: "), std::string::npos) << out;
    }
}

TEST(CheckCommand, SummaryCountsRecordsLiveFreeAndTrailing) {
    // The free slot at record 2 has a live record behind it and is a finding; the one at record 4
    // is only counted. With the two trailing bytes that makes two findings.
    WriteFileBytes("tav.BAZ", Good() + Bytes(FreeSlot()) + Good(1) + Bytes(FreeSlot()) + "ab");
    Captured c;
    EXPECT_EQ(CheckBase("tav.BAZ", c.out, c.err), ExitFindings);
    EXPECT_TRUE(c.Out().ends_with("\nrecords: 4, live: 2, free slots: 2 (1 among the live ones), "
                                  "trailing bytes: 2; findings: 2, remarks: 0\n"))
        << c.Out();
}

TEST(CheckCommand, RecordsBeyondTheLastIndexAreAFinding) {
    std::string image;
    for (int n = 0; n < MaxBaseRecords + 2; ++n)
        image += Good(n);
    WriteFileBytes("tav.BAZ", image + "x");
    Captured c;
    EXPECT_EQ(CheckBase("tav.BAZ", c.out, c.err), ExitFindings);
    // The surplus begins at 32767 * 177 = 5799759 and the odd byte two records later, at 5800113.
    // However many records are surplus, they make one finding, and the summary leaves them out of
    // its counts.
    EXPECT_EQ(c.Out(), "offset 5799759: 2 records stand beyond the 32767 an index can name\n"
                       "offset 5800113: 1 trailing byte makes no whole record\n"
                       "records: 32767, live: 32767, free slots: 0 (0 among the live ones), "
                       "trailing bytes: 1; findings: 2, remarks: 0\n");
}
