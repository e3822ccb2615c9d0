// CSV and TSV: fields written from CP866 come back as the same UTF-8 text.
#include <gtest/gtest.h>

#include "common/cp866.h"
#include "tavtool/table_text.h"

namespace {

const std::vector<std::string> AwkwardFields = {
    "",
    "plain",
    "a,b",
    "say \"hi\"",
    "\"",
    "line\r\nbreak",
    "lf\nonly",
    "tab\there",
    "back\\slash\\n",
    "Иванов; ╔═╗",
    ",,",
    " lead and trail ",
};

std::string TableOf(const std::vector<std::string>& fields, TableFormat format) {
    Output out(-1);
    for (int row = 0; row < 2; ++row) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out.Put(FieldSeparator(format));
            PutCp866Field(out, Utf8ToCp866(fields[i]), format);
        }
        out.Put(TableLineEnd);
    }
    return std::string(out.Text());
}

} // namespace

TEST(TableText, FieldsComeBackAsTheyWereWritten) {
    for (TableFormat format : {TableFormat::Csv, TableFormat::Tsv}) {
        std::vector<TableRow> rows = ParseTable(TableOf(AwkwardFields, format), format);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].line, 1);
        EXPECT_EQ(rows[1].line, format == TableFormat::Csv ? 4 : 2) << "quoted line ends count";
        for (const TableRow& row : rows) {
            EXPECT_EQ(row.fields, AwkwardFields);
            EXPECT_EQ(row.fault, "");
        }
    }
}

TEST(TableText, CsvQuotesOnlyWhatNeedsIt) {
    Output out(-1);
    for (const char* field : {"a b", "a;b", "a,b", "a\"b", "a\nb"}) {
        PutCp866Field(out, field, TableFormat::Csv);
        out.Put('|');
    }
    EXPECT_EQ(out.Text(), "a b|a;b|\"a,b\"|\"a\"\"b\"|\"a\nb\"|");
}

TEST(TableText, ReadingIsLenientWhereOthersWrite) {
    struct Case {
        const char* text;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"\xEF\xBB\xBF"
         "a,b\r\n\r\n\nc,\"\"\r\n",
         {{"a", "b"}, {"c", ""}}},
        {"x\"y,\"q\"z\n", {{"x\"y", "qz"}}},
        {"a,\r\n", {{"a", ""}}},
    };
    for (const Case& k : cases) {
        std::vector<std::vector<std::string>> rows;
        for (const TableRow& row : ParseTable(k.text, TableFormat::Csv))
            rows.push_back(row.fields);
        EXPECT_EQ(rows, k.rows) << k.text;
    }
}

TEST(TableText, UnclosedQuoteEndsTheTableWithAFault) {
    std::vector<TableRow> rows = ParseTable("a,b\n\"open,c\nd\n", TableFormat::Csv);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(rows[1].fault, "a quoted field is not closed");
}
