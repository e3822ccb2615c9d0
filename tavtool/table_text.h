// Fields of comma-, semicolon- or tab-separated tables: written from CP866, read back as
// UTF-8 rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tavtool/output.h"

enum class TableFormat {
    Csv, // RFC 4180: a field with a separator or a quote is quoted, quotes doubled
    Tsv, // tab-separated: tab, line feed, carriage return and backslash as \t \n \r \\ .
};
// Both forms write any other control code of a damaged field as \xNN, never raw; the
// CSV form writes tab, line feed and carriage return as \t \n \r too.

// How a table is written: its form, the separator of a CSV table (',' or ';'), a byte
// order mark first, and free-text cells left as they are even where a spreadsheet would
// take them for a formula.
struct TableOptions {
    TableFormat format = TableFormat::Csv;
    char separator = ',';
    bool byteOrderMark = false;
    bool raw = false;
};
inline TableOptions TableOptionsOf(TableFormat format) {
    return {format, format == TableFormat::Tsv ? '\t' : ',', false, false};
}

// A free-text cell a spreadsheet would take for a formula starts with one of these; the
// writer puts an apostrophe before it (and before one that already has apostrophes), the
// reader takes one such apostrophe away.
constexpr bool FormulaStart(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@';
}
bool FormulaLike(std::string_view text);

// Row separator of both forms.
inline constexpr std::string_view TableLineEnd = "\r\n";

// The room a field of n CP866 characters needs: four bytes each (an escape, or three of
// UTF-8), two quotes, an apostrophe, and three bytes the writer may touch behind the
// field's end (it copies characters four bytes at a time).
constexpr std::size_t Cp866FieldRoom(std::size_t n) {
    return 4 * n + 2 + 1 + 3;
}
// One free-text field from CP866 text, converted to UTF-8, written at at; gives its end.
char* PutCp866FieldAt(char* at, std::string_view cp866, const TableOptions& options);
void PutCp866Field(Output& out, std::string_view cp866, const TableOptions& options);
// The same field appended to text.
void AppendCp866Field(std::string& text, std::string_view cp866, const TableOptions& options);
inline void PutCp866Field(Output& out, std::string_view cp866, TableFormat format) {
    PutCp866Field(out, cp866, TableOptionsOf(format));
}
inline char FieldSeparator(TableFormat format) {
    return format == TableFormat::Csv ? ',' : '\t';
}

// The separator a header line uses: the most frequent of comma, semicolon and tab outside
// quotes (a comma when none).
char DetectSeparator(std::string_view text);
// The field as written, less the apostrophe the writer put before a formula-like text.
void TakeFormulaMark(std::string& field);

struct TableRow {
    int line = 0; // where the row starts, counted from 1
    std::vector<std::string> fields;
    // Empty, or why the row could not be read (an unterminated quote).
    std::string fault;
};

// Reading a table row by row; a line with no character at all is no row.
struct TableReader {
    std::string_view text;
    TableFormat format = TableFormat::Csv;
    char separator = ',';
    std::size_t pos = 0;
    int line = 1;
    // A row had a fault that leaves nothing after it readable.
    bool stopped = false;
};

// A byte order mark at the start is dropped. A CSV table's separator is given, or 0 to take
// it from the header.
TableReader OpenTable(std::string_view text, TableFormat format, char separator = 0);
// The next row; false when the table has ended.
bool NextTableRow(TableReader& reader, TableRow& row);
// Every row of a whole table.
std::vector<TableRow> ParseTable(std::string_view text, TableFormat format);
