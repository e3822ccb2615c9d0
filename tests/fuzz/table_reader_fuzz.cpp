// Fuzz target of the CSV and TSV reader: any bytes read as a table in every form, and any
// fields written and read back.
#include <string>
#include <string_view>
#include <vector>

#include "common/cp866.h"
#include "tavtool/table_text.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// Every row of the text: lines counted from 1 and never backwards, the reader always ends.
void ReadWhole(std::string_view text, TableFormat format, char separator) {
    TableReader reader = OpenTable(text, format, separator);
    int line = 0;
    std::size_t rows = 0;
    for (TableRow row; NextTableRow(reader, row);) {
        Require(row.line >= 1 && row.line >= line);
        Require(!row.fields.empty());
        line = row.line;
        Require(++rows <= text.size());
    }
}

// The fields, split at NUL, written as one row and read back: the same texts, as UTF-8, less
// the control codes the CSV form writes escaped (only the TSV form reads its escapes back).
void RoundTrip(std::string_view rest, const TableOptions& options) {
    std::vector<std::string> fields(1);
    for (char c : rest) {
        if (c == '\0') {
            fields.emplace_back();
        } else if (options.format == TableFormat::Tsv || uint8_t(c) >= 0x20) {
            if (uint8_t(c) != 0x7F || options.format == TableFormat::Tsv)
                fields.back() += c;
        }
    }
    Output out(-1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.Put(options.separator);
        PutCp866Field(out, fields[i], options);
    }
    out.Put(TableLineEnd);
    TableReader reader = OpenTable(out.Text(), options.format, options.separator);
    TableRow row;
    if (fields.size() == 1 && fields[0].empty()) {
        Require(!NextTableRow(reader, row));
        return;
    }
    Require(NextTableRow(reader, row));
    Require(row.fault.empty() && row.fields.size() == fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string read = row.fields[i];
        if (!options.raw)
            TakeFormulaMark(read);
        Require(read == Cp866ToUtf8(fields[i]));
    }
    Require(!NextTableRow(reader, row));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadWhole(text, TableFormat::Csv, 0);
    ReadWhole(text, TableFormat::Csv, ';');
    ReadWhole(text, TableFormat::Tsv, '\t');
    if (size == 0)
        return 0;
    // The first byte chooses the form, the separator and whether texts stay raw.
    const uint8_t choice = data[0];
    TableOptions options = TableOptionsOf(choice & 1 ? TableFormat::Tsv : TableFormat::Csv);
    if (options.format == TableFormat::Csv && (choice & 2))
        options.separator = ';';
    options.raw = (choice & 4) != 0;
    RoundTrip(text.substr(1), options);
    return 0;
}
