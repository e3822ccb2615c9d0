// The sheet's content: dates as read, date order, namesakes, and the odd records named.
#include <gtest/gtest.h>

#include "common/cp866.h"
#include "method/sheet_content.h"

namespace {

// Every factor 1 liked and 1 disliked in the main round, the comparative round making each
// total 6.
ChoiceCounts Valid() {
    // Zeroing first matters: the loop writes just three slots per factor, so the odd slots from 17
    // up stay 0.
    ChoiceCounts counts = {};
    for (int f = 0; f < 8; ++f) {
        counts[2 * f] = 1;
        counts[2 * f + 1] = 1;
        // The main round gave 1 + 1, so 4 here brings the factor to 6, and SignByRule's limit is
        // not passed.
        counts[16 + 2 * f] = 4;
    }
    return counts;
}

// The defaults describe a record without findings, so a test passes only what it varies. All
// records share one surname, which makes any two of them candidates for the namesake check.
SheetExamination Exam(int record, std::string_view date, uint8_t sex = 0x8C, int age = 30,
                      ChoiceCounts counts = Valid()) {
    SheetExamination exam;
    exam.record = record;
    exam.data.date.Assign(date);
    exam.data.surname.Assign(Utf8ToCp866("ИВАНОВ А Н"));
    exam.data.sex = sex;
    exam.data.age = uint8_t(age);
    exam.data.counts = counts;
    // Kept equal to the stored text, so that a length finding arises only where a test overwrites
    // this field.
    exam.surnameLength = int(exam.data.surname.View().size());
    return exam;
}

TEST(ShownDate, TheStoredFormAsARussianReaderReadsIt) {
    // Two-digit years up to 50 are read as 20xx and 94 or 99 as 19xx. Text without the two slashes
    // comes back unchanged, even when it is eight characters long like a real date.
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {"24/04/01", "01.04.2024"}, {"00/02/29", "29.02.2000"}, {"50/12/31", "31.12.2050"},
        {"94/03/11", "11.03.1994"}, {"99/01/05", "05.01.1999"}, {"", ""},
        {"99999999", "99999999"},   {"24-04-01", "24-04-01"},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(shown, ShownDate(stored)) << stored;
}

TEST(SheetContent, ProfilesInDateOrderTiesInFileOrderNumberedFromOne) {
    // Records 1 and 3 share a date to test the tie. Record 2 tests the century: compared as plain
    // text, "24/01/01" would come first, but as 2024 it must come last.
    const SheetContent content = ComputeSheetContent(
        {Exam(0, "97/05/01"), Exam(1, "96/01/01"), Exam(2, "24/01/01"), Exam(3, "96/01/01")});
    std::vector<std::pair<int, int>> order;
    for (const SheetProfile& profile : content.profiles)
        order.push_back({profile.number, profile.record});
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {3, 0}, {4, 2}}), order);
    EXPECT_EQ("01.01.2024", content.profiles.back().date);
    EXPECT_TRUE(content.findings.empty());
    // The formula counts every record, as the formula window does.
    EXPECT_EQ(9u, content.formula.size());
}

TEST(SheetContent, NamesakesAreWarnedOfAndShowTheirOwnFacts) {
    struct Case {
        std::vector<SheetExamination> series;
        bool ownFacts, namesakes;
    };
    // An equal age a year later is still one person with nothing extra to show. In the last case
    // sorting by date puts 45 (1994) before 40 (1995); file order would hide the falling age.
    const std::vector<Case> cases = {
        {{Exam(0, "94/01/01", 0x8C, 30), Exam(1, "95/01/01", 0x8C, 30)}, false, false},
        // A year older: the same person, each age shown.
        {{Exam(0, "94/01/01", 0x8C, 30), Exam(1, "95/01/01", 0x8C, 31)}, true, false},
        {{Exam(0, "94/01/01", 0x8C, 30), Exam(1, "95/01/01", 0x86, 30)}, true, true},
        // Younger later in date order, though later in the file.
        {{Exam(0, "95/01/01", 0x8C, 40), Exam(1, "94/01/01", 0x8C, 45)}, true, true},
    };
    for (const Case& c : cases) {
        const SheetContent content = ComputeSheetContent(c.series);
        EXPECT_EQ(c.ownFacts, content.ownFacts) << c.series[1].data.age;
        EXPECT_EQ(c.namesakes, content.namesakes) << c.series[1].data.age;
    }
}

TEST(SheetContent, OddRecordsAreNamedAndNothingOutsideTheLevelsIsDrawn) {
    ChoiceCounts outside = Valid(), noSign = Valid(), totals = Valid(), zero = {};
    // Slot 5 is the second main-round count of factor 2. The finding reports the bad count itself,
    // 99.
    outside[5] = 99;
    // Factor 0 now adds up to 5 + 3 + 0 = 8, more than the 6 a sign allows.
    noSign[0] = 5;
    noSign[1] = 3;
    noSign[16] = 0;
    // Factor 0 adds up to 1 + 1 + 3 = 5: a sign still exists, so the record is drawn, with a
    // remark.
    totals[16] = 3;
    SheetExamination damagedLength = Exam(4, "94/01/05");
    damagedLength.surnameLength = 200;
    // Sex and age keep their defaults here, so a record counts as empty by its date, surname and
    // counts alone.
    SheetExamination empty = Exam(5, "");
    empty.data.surname.Assign("");
    empty.data.counts = zero;
    const SheetContent content =
        ComputeSheetContent({Exam(0, "94/01/01"), Exam(1, "94/01/02", 0x8C, 30, outside),
                             Exam(2, "94/01/03", 0x8C, 30, noSign),
                             Exam(3, "94/01/04", 0x8C, 30, totals), damagedLength, empty});
    struct Seen {
        int record;
        RecordFault fault;
        int value;
        bool drawn, remark;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const RecordFinding& f : content.findings)
        seen.push_back({f.record, f.fault, f.value, f.drawn, f.remark});
    // The third member depends on the fault: the count, the factor's total, the surname length, or
    // 0 for an empty record.
    EXPECT_EQ((std::vector<Seen>{{1, RecordFault::CountOutOfRange, 99, false, false},
                                 {2, RecordFault::NoSign, 8, true, false},
                                 {3, RecordFault::TotalsOther, 5, true, true},
                                 {4, RecordFault::SurnameLength, 200, false, false},
                                 {5, RecordFault::Empty, 0, false, false}}),
              seen);
    std::vector<int> drawn;
    for (const SheetProfile& profile : content.profiles)
        drawn.push_back(profile.record);
    EXPECT_EQ((std::vector<int>{0, 2, 3}), drawn);
    // Numbers run over the drawn profiles only: record 3 gets number 3, and the skipped record 1
    // leaves no gap.
    EXPECT_EQ(3, content.profiles.back().number);
}

} // namespace
