// Row texts of the browser's list, column by column.
#include <gtest/gtest.h>

#include <string>

#include "browser/browse_page.h"
#include "common/cp866.h"
#include "tests/support/base_fixture.h"

namespace {

// Builds one list row per case through BrowseRowText and compares it slice by slice, so a wrong
// column shows up as its own failure. The slices join without gaps, 4+11+20+1+3+4+34, and so cover
// the 77 characters.
struct RowCase {
    const char* name;
    int index;
    int age;
    int firstCount;
    // The shown number is index + 1 cut to its last three digits: 1008 gives 1009, shown as "009
    // ".
    const char* number; // columns 1 to 4
    const char* age3;   // columns 37 to 39
    // The count is shown as the character '0' + count, so 10 gives ':' and -1 gives '/'.
    char firstCountChar;
};

TEST(BrowseRowText, EntriesStandInTheirColumns) {
    const RowCase cases[] = {
        {"first record", 0, 35, 0, "1   ", "35 ", '0'},
        {"one-digit age", 8, 7, 6, "9   ", " 7 ", '6'},
        {"three digits", 998, 100, 9, "999 ", "100", '9'},
        // Longer numbers keep their last three and the blank before the date.
        {"four digits keep their last three", 1008, 100, 9, "009 ", "100", '9'},
        {"five digits keep their last three", 12766, 255, 10, "767 ", "255", ':'},
        {"the largest index", 32766, 0, -1, "767 ", " 0 ", '/'},
        {"ten thousand", 9999, 42, 3, "000 ", "42 ", '3'},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaseRecord record = base_fixture::LiveRecord(1);
        record.date.Assign("94/03/11");
        // Exactly 20 characters, so the surname reaches its last column with no padding.
        record.surname.Assign("ЦИОЛКОВСКИЙ-ТУЛЬСКИЙ"_cp);
        record.age = uint8_t(c.age);
        record.sex = 0x86;
        record.counts.fill(5);
        record.counts[0] = int16_t(c.firstCount);
        const std::string row = BrowseRowText(c.index, record);
        // Stops here on a short row, since substr throws when its start lies past the end.
        ASSERT_EQ(77u, row.size());
        EXPECT_EQ(c.number, row.substr(0, 4));
        EXPECT_EQ("94/03/11   ", row.substr(4, 11));
        EXPECT_EQ("ЦИОЛКОВСКИЙ-ТУЛЬСКИЙ"_cp, row.substr(15, 20));
        EXPECT_EQ(" ", row.substr(35, 1));
        EXPECT_EQ(c.age3, row.substr(36, 3));
        EXPECT_EQ("  \x86 ", row.substr(39, 4));
        EXPECT_EQ(c.firstCountChar + std::string(31, '5') + "  ", row.substr(43));
    }
}

} // namespace
