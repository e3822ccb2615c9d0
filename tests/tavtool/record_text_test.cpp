// Dates as stored and in ISO 8601, the strict conversion of UTF-8 to CP866, and fields as
// messages echo them.
#include <gtest/gtest.h>

#include "common/cp866.h"
#include "tavtool/record_text.h"
#include "tavtool/shown_text.h"

TEST(RecordText, IsoDateOfStoredDates) {
    struct Case {
        const char* stored;
        const char* iso;
    } cases[] = {
        {"94/03/11", "1994-03-11"},
        {"99/12/31", "1999-12-31"},
        {"00/02/29", "2000-02-29"},
        {"50/01/01", "2050-01-01"},
        {"24/02/29", "2024-02-29"},
        {"51/01/01", "1951-01-01"},
        {"93/12/31", "1993-12-31"},
        {"94/02/31", ""},
        {"95/02/29", ""},
        {"94/04/31", ""},
        {"94/00/10", ""},
        {"94/03/00", ""},
        {"99999999", ""},
        {"94-03-11", ""},
        {"94/3/11", ""},
        {"", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(IsoDate(k.stored), k.iso) << k.stored;
}

TEST(RecordText, ExactConversionRefusesWhatTheCodePageLacks) {
    std::string cp866;
    ASSERT_TRUE(Utf8ToCp866Exact("ИВАНОВ ╔ёЁ\u00A0", cp866));
    EXPECT_EQ(cp866, "\x88\x82\x80\x8D\x8E\x82 \xC9\xF1\xF0\xFF");
    for (const char* text : {"€", "a\xC3", "\xFF", "日本"}) {
        std::string untouched = "same";
        EXPECT_FALSE(Utf8ToCp866Exact(text, untouched)) << text;
        EXPECT_EQ(untouched, "same");
    }
}

// Fields echoed in messages: control codes (C0, DEL, C1) and bytes that are no UTF-8
// written as \xNN, the text cut after 40 characters.
TEST(RecordText, EchoedFieldsAreEscapedAndCut) {
    struct Case {
        std::string_view field;
        const char* shown;
    } cases[] = {
        {"ИВАНОВ", "\"ИВАНОВ\""},
        {"\x1B[31mred\x7F", "\"\\x1B[31mred\\x7F\""},
        {"\xC2\x9B"
         "2J",
         "\"\\xC2\\x9B2J\""},
        {"\xC8\xC2\xC0", "\"\\xC8\\xC2\\xC0\""},
        {std::string_view("a\0b", 3), "\"a\\x00b\""},
        {"Ж\xD0", "\"Ж\\xD0\""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ShownUtf8(k.field), k.shown) << k.shown;
    EXPECT_EQ(ShownUtf8(std::string(41, 'x')), "\"" + std::string(40, 'x') + "…\"");
    EXPECT_EQ(ShownCp866(std::string(3, '\x1B') + "\x80"), "\"\\x1B\\x1B\\x1BА\"");
}
