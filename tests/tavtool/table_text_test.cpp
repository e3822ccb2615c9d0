// CSV and TSV: fields written from CP866 come back as the same UTF-8 text; control codes
// and formula-like texts written safely; the separator found from the header.
#include <gtest/gtest.h>

#include "common/cp866.h"
#include "tavtool/table_text.h"

namespace {

// The entry with backslashes holds a real backslash before an n, which must not come back as a
// line end. The spaces around the last entry must survive too.
const std::vector<std::string> AwkwardFields = {
    "",
    "plain",
    "a,b",
    "say \"hi\"",
    "\"",
    "back\\slash\\n",
    "Иванов; ╔═╗",
    ",,",
    " lead and trail ",
};

// Two equal rows are written, so that the line end between them and the line numbers are tested as
// well.
std::string TableOf(const std::vector<std::string>& fields, TableFormat format) {
    Output out(-1);
    for (int row = 0; row < 2; ++row) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The separator goes between fields only. One after the last field would be read back
            // as an additional empty field.
            if (i > 0)
                out.Put(FieldSeparator(format));
            // The writer takes CP866 bytes, while the parser gives UTF-8, so the fields are
            // converted here and compared unconverted afterwards.
            PutCp866Field(out, Utf8ToCp866(fields[i]), format);
        }
        out.Put(TableLineEnd);
    }
    // Returns a copy of the text, which does not depend on the local Output.
    return std::string(out.Text());
}

} // namespace

TEST(TableText, FieldsComeBackAsTheyWereWritten) {
    for (TableFormat format : {TableFormat::Csv, TableFormat::Tsv}) {
        std::vector<TableRow> rows = ParseTable(TableOf(AwkwardFields, format), format);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].line, 1);
        EXPECT_EQ(rows[1].line, 2);
        for (const TableRow& row : rows) {
            EXPECT_EQ(row.fields, AwkwardFields);
            EXPECT_EQ(row.fault, "");
        }
    }
}

TEST(TableText, CellsAreQuotedEscapedAndMarkedAsNeeded) {
    const TableOptions csv = TableOptionsOf(TableFormat::Csv);
    const TableOptions tsv = TableOptionsOf(TableFormat::Tsv);
    const TableOptions semicolons = {TableFormat::Csv, ';', false, false};
    // The last value switches the apostrophe off, so "=1" is written as it stands.
    const TableOptions raw = {TableFormat::Csv, ',', false, true};
    // Whether a cell is quoted depends on the separator in use: "a;b" stays plain with commas and
    // is quoted with semicolons. The apostrophe goes in before the quoting, so it stands inside
    // the quotes. A text that already has one before a formula gets a second, so that reading can
    // take exactly one away.
    struct Case {
        std::string_view field; // CP866
        TableOptions options;
        const char* written;
    } cases[] = {
        {"a b", csv, "a b"},
        {"a;b", csv, "a;b"},
        {"a,b", csv, "\"a,b\""},
        {"a\"b", csv, "\"a\"\"b\""},
        {"a;b", semicolons, "\"a;b\""},
        {"a,b", semicolons, "a,b"},
        // Control codes of a damaged field never raw: an escape sequence, NUL, line ends.
        {"\x1B[2J\x07", csv, "\\x1B[2J\\x07"},
        {"a\r\nb\tc", csv, "a\\r\\nb\\tc"},
        {"a\r\nb\tc\\", tsv, "a\\r\\nb\\tc\\\\"},
        {std::string_view("n\0\x7F", 3), csv, "n\\x00\\x7F"},
        // Texts a spreadsheet would compute get an apostrophe, unless raw is asked for.
        {"=HYPERLINK(\"x\")", csv, "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", csv, "'+1"},
        {"-1", tsv, "'-1"},
        {"@SUM(A1)", csv, "'@SUM(A1)"},
        {"'=1", csv, "''=1"},
        {"a=1", csv, "a=1"},
        {"'", csv, "'"},
        {"=1", raw, "=1"},
    };
    for (const Case& k : cases) {
        Output out(-1);
        PutCp866Field(out, k.field, k.options);
        EXPECT_EQ(out.Text(), k.written) << k.field;
    }
}

TEST(TableText, ReadingUndoesTheTsvEscapesAndTheFormulaMark) {
    // The escaped \r\n belongs to the field, while the real one at the end closes the row. The
    // doubled backslash before it becomes a single one and does not escape the line end.
    std::vector<TableRow> rows = ParseTable("a\\x1B\\x00b\\r\\n\tc\\\\\r\n", TableFormat::Tsv);
    ASSERT_EQ(rows.size(), 1u);
    // The length of 6 is given because the text contains a zero byte, at which a plain C string
    // would stop.
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{std::string("a\x1B\0b\r\n", 6), "c\\"}));
    // One apostrophe is taken off, and only if a formula-like text follows: "''=1" keeps its
    // second one and "'a" stays unchanged.
    for (auto [written, read] : {std::pair{"'=1", "=1"}, {"''=1", "'=1"}, {"'a", "'a"}}) {
        std::string field = written;
        TakeFormulaMark(field);
        EXPECT_EQ(field, read) << written;
    }
}

TEST(TableText, SeparatorComesFromTheHeader) {
    // Only the first line counts, and only outside quotes. In "a;b,c;d" two semicolons outweigh
    // one comma, although the next line is full of commas. With no separator at all the comma is
    // assumed.
    struct Case {
        const char* text;
        char separator;
    } cases[] = {
        {"date,surname,sex\r\n", ','},   {"date;surname;sex\r\n", ';'},
        {"date\tsurname\tsex\n", '\t'},  {"\"a;b\",c\n", ','},
        {"a;b,c;d\n1,2,3,4,5,6\n", ';'}, {"single\n", ','},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DetectSeparator(k.text), k.separator) << k.text;
    std::vector<TableRow> rows;
    // The byte order mark is a literal of its own, since the "a" after it would otherwise be read
    // as part of the hex escape. The reader is asked for CSV but must find the semicolon itself.
    TableReader reader = OpenTable("\xEF\xBB\xBF"
                                   "a;b\r\n\"x;y\";z\r\n",
                                   TableFormat::Csv);
    for (TableRow row; NextTableRow(reader, row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 2u);
    // The semicolon inside the quotes belongs to the field, so the row has two fields and not
    // three.
    EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"x;y", "z"}));
}

TEST(TableText, ReadingIsLenientWhereOthersWrite) {
    // A last line without a line end still counts, and blank lines give no row. A quote in the
    // middle of a field is an ordinary character, and text after a closing quote is added to the
    // field, so "q"z reads as qz.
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
    // The open quote swallows the rest of the text, so "d" does not become a third row. The fault
    // is reported at the line where the row began.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(rows[1].fault, "a quoted field is not closed");
}
