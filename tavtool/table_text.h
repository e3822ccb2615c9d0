// Fields of comma- or tab-separated tables: written from CP866, read back as UTF-8 rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tavtool/output.h"

enum class TableFormat {
    Csv, // RFC 4180: a field with a comma, a quote or a line end is quoted, quotes doubled
    Tsv, // tab-separated: tab, line feed, carriage return and backslash as \t \n \r \\ .
};

// Row separator of both forms.
inline constexpr std::string_view TableLineEnd = "\r\n";

// The room a field of n CP866 characters needs: three bytes of UTF-8 each, two quotes, and
// three bytes the writer may touch behind the field's end (it copies characters four
// bytes at a time).
constexpr std::size_t Cp866FieldRoom(std::size_t n) {
    return 3 * n + 2 + 3;
}
// One field from CP866 text, converted to UTF-8, written at at; gives its end.
char* PutCp866FieldAt(char* at, std::string_view cp866, TableFormat format);
void PutCp866Field(Output& out, std::string_view cp866, TableFormat format);
inline char FieldSeparator(TableFormat format) {
    return format == TableFormat::Csv ? ',' : '\t';
}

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
    std::size_t pos = 0;
    int line = 1;
    // A row had a fault that leaves nothing after it readable.
    bool stopped = false;
};

// A byte order mark at the start is dropped.
TableReader OpenTable(std::string_view text, TableFormat format);
// The next row; false when the table has ended.
bool NextTableRow(TableReader& reader, TableRow& row);
// Every row of a whole table.
std::vector<TableRow> ParseTable(std::string_view text, TableFormat format);
