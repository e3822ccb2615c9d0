// The 177-byte record layout, and any bytes at all read back without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/base_record.h"
#include "common/cp866.h"
#include "tests/support/base_fixture.h"

namespace {

// Checks the stored form of a record from both sides: encoding must put each value at a fixed
// offset, and decoding must accept arbitrary bytes while keeping strings within their fields. The
// readers that take one field straight from the bytes, and the surname key used for matching, are
// held to the same result as the full decode.
TEST(BaseRecordLayoutTest, FieldsLieAtTheirOffsetsWithZerosBehindShortValues) {
    BaseRecord record;
    record.date.Assign("94/03/11");
    record.surname.Assign("ИВАНОВ А Н"_cp);
    record.sex = 0x86;
    record.age = 200;
    record.info.Assign("доп"_cp);
    record.counts[0] = 6;
    record.counts[1] = -2;
    record.counts[31] = 0x1234;
    BaseRecordBytes bytes = EncodeBaseRecord(record);

    std::string image(bytes.begin(), bytes.end());
    EXPECT_EQ("\x08"
              "94/03/11",
              image.substr(0, 9));
    // A string field is a length byte, the value, then zeros up to the field's width: here 1 + 10
    // + 10 = 21 bytes from offset 9.
    EXPECT_EQ('\x0A' + std::string("ИВАНОВ А Н"_cp) + std::string(10, '\0'), image.substr(9, 21));
    EXPECT_EQ(0x86, bytes[30]);
    EXPECT_EQ(200, bytes[31]);
    EXPECT_EQ('\x03' + std::string("доп"_cp) + std::string(77, '\0'), image.substr(32, 81));
    // Counts are 16-bit, low byte first, so -2 is FE FF. The explicit length 4 keeps the zero byte
    // from ending the literal.
    EXPECT_EQ(std::string("\x06\x00\xFE\xFF", 4), image.substr(113, 4));
    // The last count starts at 113 + 2 * 31 = 175 and ends the 177-byte image.
    EXPECT_EQ(std::string("\x34\x12", 2), image.substr(175, 2));
}

TEST(BaseRecordLayoutTest, EncodeThenDecodeGivesTheRecordBack) {
    BaseRecord record = base_fixture::LiveRecord(5);
    // Fills the info field to its full 80 characters, leaving no zeros behind it.
    record.info.Assign(std::string(80, 'x'));
    BaseRecord back = DecodeBaseRecord(EncodeBaseRecord(record));
    EXPECT_EQ(record.date.View(), back.date.View());
    EXPECT_EQ(record.surname.View(), back.surname.View());
    EXPECT_EQ(record.sex, back.sex);
    EXPECT_EQ(record.age, back.age);
    EXPECT_EQ(record.info.View(), back.info.View());
    EXPECT_EQ(record.counts, back.counts);
}

TEST(BaseRecordLayoutTest, LengthsBeyondTheFieldAreTakenAsItsWidth) {
    BaseRecordBytes bytes;
    // Makes each length byte 255, more than any of the three string fields can hold, and each
    // count -1.
    bytes.fill(0xFF);
    BaseRecord record = DecodeBaseRecord(bytes);
    EXPECT_EQ(8u, record.date.View().size());
    EXPECT_EQ(20u, record.surname.View().size());
    EXPECT_EQ(80u, record.info.View().size());
    EXPECT_EQ(-1, record.counts[31]);
    // Written back, the lengths are those of the fields.
    BaseRecordBytes again = EncodeBaseRecord(record);
    EXPECT_EQ(8, again[0]);
    EXPECT_EQ(20, again[9]);
    EXPECT_EQ(80, again[32]);
}

TEST(BaseRecordLayoutTest, RandomBytesDecodeWithinTheirFields) {
    // The fixed seed repeats the same bytes on each run, so a failure can be reproduced.
    std::mt19937 random(1994);
    for (int round = 0; round < 2000; ++round) {
        BaseRecordBytes bytes;
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        // A random length byte is often too large: 235 of its 256 values exceed the surname's 20.
        BaseRecord record = DecodeBaseRecord(bytes);
        ASSERT_LE(record.date.View().size(), 8u);
        ASSERT_LE(record.surname.View().size(), 20u);
        ASSERT_LE(record.info.View().size(), 80u);
        ASSERT_EQ(bytes[31], record.age);
        // The single-field readers agree with the whole decode.
        ASSERT_EQ(record.surname.View(), StoredSurname(bytes));
        ASSERT_EQ(record.counts, StoredCounts(bytes));
        ASSERT_TRUE(HasStoredSurname(bytes, MakeStoredSurnameKey(StoredSurname(bytes))));
    }
}

// The surname a scan looks for matches exactly what the stored field reads as, whatever lies
// behind the value and however long the length byte says it is.
TEST(BaseRecordLayoutTest, StoredSurnameKeyMatchesTheFieldAsRead) {
    // Longer starts with the ten characters of Name, so only the length byte tells the two apart
    // in a stored field.
    constexpr std::string_view Name = "ИВАНОВ А Н"_cp, Longer = "ИВАНОВ А НИЧ Б"_cp;
    const std::string full(20, 'X');
    struct Case {
        const char* what;
        // Written as is and allowed to disagree with field: 10 before the 14 characters of Longer
        // must read as Name, and 0 before Name as empty.
        uint8_t length;
        std::string_view field;
    };
    const Case records[] = {
        {"zeros behind", 10, Name},   {"an older, longer value behind", 10, Longer},
        {"the field full", 20, full}, {"a length beyond the field", 200, full},
        {"empty", 0, Name},
    };
    // Near misses around the stored values: prefixes, one character fewer and one more. The
    // 21-character key must match nothing, even where the length byte says 200.
    const std::string keys[] = {std::string(Name),
                                std::string(Name.substr(0, 8)),
                                std::string(Longer),
                                full,
                                full + "X",
                                full.substr(1),
                                "",
                                std::string(Name.substr(0, 6))};
    for (const Case& c : records) {
        BaseRecordBytes bytes;
        bytes.fill(0);
        bytes[BaseRecordOffset::Surname] = c.length;
        std::copy(c.field.begin(), c.field.end(), bytes.begin() + BaseRecordOffset::Surname + 1);
        // The decoded surname is the reference, so key matching and reading must agree on matches
        // and mismatches alike.
        for (const std::string& key : keys)
            EXPECT_EQ(HasStoredSurname(bytes, MakeStoredSurnameKey(key)),
                      StoredSurname(bytes) == key)
                << c.what << " / " << key.size();
    }
}

} // namespace
