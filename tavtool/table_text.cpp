// Writing and reading CSV and TSV fields.
#include "tavtool/table_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/cp866.h"
#include "tavtool/translation.h"

namespace {

// The backslash is in the set because it starts every escape: unescaped, a stored backslash
// followed by t would be read back as a tab.
constexpr bool NeedsTsvEscape(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == '\\';
}

// Only for characters NeedsTsvEscape accepts, since anything that is not tab, line feed or
// carriage return comes out as a backslash.
char TsvEscapeLetter(char c) {
    return c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
}

// Any other letter stands for itself, which turns a doubled backslash back into one.
char TsvUnescape(char letter) {
    return letter == 't' ? '\t' : letter == 'n' ? '\n' : letter == 'r' ? '\r' : letter;
}

// The cast matters where char is signed: a Cyrillic byte from 0x80 up would be negative and pass
// for a control code.
constexpr bool ControlCode(char c) {
    return uint8_t(c) < 0x20 || uint8_t(c) == 0x7F;
}

// Gives -1 for a character that is no hex digit, which ReadTsvRow uses to tell a real \xNN from
// other text.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A control code as the TSV form escapes it: \t \n \r, else \xNN.
char* PutControlEscape(char* at, char c) {
    // Byte 0x1B becomes \x1B. Four characters is the longest escape, and Cp866FieldRoom counts on
    // it.
    constexpr char hex[] = "0123456789ABCDEF";
    *at++ = '\\';
    if (c == '\t' || c == '\n' || c == '\r') {
        *at++ = TsvEscapeLetter(c);
        return at;
    }
    *at++ = 'x';
    *at++ = hex[uint8_t(c) >> 4];
    *at++ = hex[uint8_t(c) & 15];
    return at;
}

// The UTF-8 bytes of every CP866 byte, made at compile time.
struct Utf8Form {
    // At most three bytes are used. The fourth lets the writers copy a fixed four bytes whatever
    // the size.
    char bytes[4] = {};
    uint8_t size = 0;
    // Quoted in CSV, escaped in TSV: by TableFormat.
    bool special[2] = {};
};

constexpr Utf8Form Utf8FormOf(int byte) {
    Utf8Form form;
    const char32_t code = Cp866ToUnicode(uint8_t(byte));
    if (code < 0x80) {
        form.bytes[0] = char(code);
        form.size = 1;
    } else if (code < 0x800) {
        form.bytes[0] = char(0xC0 | (code >> 6));
        form.bytes[1] = char(0x80 | (code & 0x3F));
        form.size = 2;
    } else {
        form.bytes[0] = char(0xE0 | (code >> 12));
        form.bytes[1] = char(0x80 | ((code >> 6) & 0x3F));
        form.bytes[2] = char(0x80 | (code & 0x3F));
        form.size = 3;
    }
    const char c = char(byte);
    const bool control = byte < 0x20 || byte == 0x7F;
    // Both common separators count as special whichever is in use. That only sends the field to
    // the slower second pass, where quoting is decided by the actual separator.
    form.special[int(TableFormat::Csv)] = c == ',' || c == ';' || c == '"' || control;
    form.special[int(TableFormat::Tsv)] = NeedsTsvEscape(c) || control;
    return form;
}

constexpr std::array<Utf8Form, 256> Utf8Table = [] {
    std::array<Utf8Form, 256> table;
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = Utf8FormOf(byte);
    return table;
}();

// Copies four bytes but moves on by the form's size, so up to three bytes behind the end may be
// overwritten and must belong to the buffer.
char* PutUtf8Of(char* at, char c) {
    const Utf8Form& form = Utf8Table[uint8_t(c)];
    std::memcpy(at, form.bytes, 4);
    return at + form.size;
}

// One CSV row from pos on; fields of the row are appended to row.
void ReadCsvRow(TableReader& reader, TableRow& row) {
    std::string_view text = reader.text;
    // A reference, so the reader itself moves on and the next call starts after this row.
    std::size_t& pos = reader.pos;
    std::string field;
    for (;;) {
        if (pos < text.size() && text[pos] == '"') {
            for (++pos;;) {
                // The text ended inside quotes. What was read is kept as the last field, and the
                // fault makes NextTableRow stop the reader.
                if (pos >= text.size()) {
                    row.fault = Tr("a quoted field is not closed");
                    row.fields.push_back(std::move(field));
                    return;
                }
                char c = text[pos++];
                // Two quotes inside a quoted field are one character: "a""b" reads as a"b. A
                // single quote closes the field.
                if (c == '"' && pos < text.size() && text[pos] == '"') {
                    field += '"';
                    ++pos;
                } else if (c == '"') {
                    break;
                } else {
                    // A line feed in quotes does not end the row but still counts as a line, which
                    // keeps the line numbers of later rows right.
                    if (c == '\n')
                        ++reader.line;
                    field += c;
                }
            }
        }
        // Unquoted characters, or what follows a closing quote, up to the separator.
        while (pos < text.size() && text[pos] != reader.separator && text[pos] != '\n' &&
               !(text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n'))
            field += text[pos++];
        // Pushed even when empty: "a,,b" gives three fields, and "a," at the end of the text gives
        // two, because the loop runs once more after the separator.
        row.fields.push_back(std::move(field));
        field.clear();
        if (pos >= text.size())
            return;
        // The row ends here, on a line feed or on the pair CR LF, which takes two characters. A
        // carriage return alone was already taken as part of the field.
        if (text[pos] != reader.separator) {
            pos += text[pos] == '\r' ? 2 : 1;
            ++reader.line;
            return;
        }
        ++pos;
    }
}

// One TSV row: a line, tabs between fields, escapes undone.
void ReadTsvRow(TableReader& reader, TableRow& row) {
    std::string_view text = reader.text;
    std::size_t end = text.find('\n', reader.pos);
    if (end == std::string_view::npos)
        end = text.size();
    std::string_view raw = text.substr(reader.pos, end - reader.pos);
    // Drops the CR of a CR LF ending. A carriage return that belongs to a field is written as an
    // escape, so it is not lost here.
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    // The bound keeps pos inside the text when the last line has no line feed.
    reader.pos = std::min(end + 1, text.size());
    ++reader.line;
    std::string field;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\t') {
            row.fields.push_back(std::move(field));
            field.clear();
        } else if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x' &&
                   HexValue(raw[i + 2]) >= 0 && HexValue(raw[i + 3]) >= 0) {
            // \x41 gives 4 * 16 + 1 = 65, the letter A. This form is tried before the one-letter
            // escapes, so an x without two hex digits falls through to them and stays an x.
            field += char(HexValue(raw[i + 2]) * 16 + HexValue(raw[i + 3]));
            i += 3;
        } else if (raw[i] == '\\' && i + 1 < raw.size()) {
            field += TsvUnescape(raw[++i]);
        } else {
            field += raw[i];
        }
    }
    // Runs for an empty line too, giving one empty field, which NextTableRow recognises as a blank
    // row.
    row.fields.push_back(std::move(field));
}

} // namespace

// Leading apostrophes are skipped, so '=1 counts as formula-like just as =1 does. The writer then
// marks it again, and taking one mark away restores it exactly. Text of apostrophes alone is not
// formula-like.
bool FormulaLike(std::string_view text) {
    const std::size_t first = text.find_first_not_of('\'');
    return first != std::string_view::npos && FormulaStart(text[first]);
}

// '=1 becomes =1, while 'abc keeps its apostrophe because no formula start follows it.
void TakeFormulaMark(std::string& field) {
    if (field.starts_with('\'') && FormulaLike(field))
        field.erase(0, 1);
}

// The caller must provide Cp866FieldRoom(cp866.size()) bytes at at: nothing here checks the space.
char* PutCp866FieldAt(char* at, std::string_view cp866, const TableOptions& options) {
    // Most fields need no quote, no escape and no mark: convert first, look back only if one
    // did.
    const TableFormat format = options.format;
    char* start = at;
    bool special = false;
    for (char c : cp866) {
        const Utf8Form& form = Utf8Table[uint8_t(c)];
        special = special || form.special[int(format)] || c == options.separator;
        std::memcpy(at, form.bytes, 4);
        at += form.size;
    }
    const bool marked = !options.raw && FormulaLike(cp866);
    if (!special && !marked)
        return at;
    // The second pass starts over and overwrites what the first one wrote.
    at = start;
    bool quoted = false;
    if (format == TableFormat::Csv)
        for (char c : cp866)
            quoted = quoted || c == '"' || c == options.separator;
    // The quote goes before the mark, so =1,2 is written as "'=1,2" and the reader finds the
    // apostrophe first once the quotes are gone. Control codes need no quotes, since they are
    // escaped.
    if (quoted)
        *at++ = '"';
    if (marked)
        *at++ = '\'';
    for (char c : cp866) {
        if (format == TableFormat::Tsv && c == '\\') {
            *at++ = '\\';
            *at++ = '\\';
        } else if (ControlCode(c)) {
            at = PutControlEscape(at, c);
        } else {
            if (quoted && c == '"')
                *at++ = '"';
            at = PutUtf8Of(at, c);
        }
    }
    if (quoted)
        *at++ = '"';
    return at;
}

void PutCp866Field(Output& out, std::string_view cp866, const TableOptions& options) {
    // Room is asked for the longest possible field, and Advance is then given the end actually
    // reached.
    char* at = out.Room(Cp866FieldRoom(cp866.size()));
    out.Advance(PutCp866FieldAt(at, cp866, options));
}

void AppendCp866Field(std::string& text, std::string_view cp866, const TableOptions& options) {
    // Kept as an offset, not a pointer, because resize may move the text. The second resize cuts
    // the unused room off again.
    const std::size_t start = text.size();
    text.resize(start + Cp866FieldRoom(cp866.size()));
    text.resize(std::size_t(PutCp866FieldAt(text.data() + start, cp866, options) - text.data()));
}

char DetectSeparator(std::string_view text) {
    int commas = 0, semicolons = 0, tabs = 0;
    bool inQuotes = false;
    for (char c : text) {
        // A doubled quote flips the state twice and so leaves it unchanged. Only a line feed
        // outside quotes ends the header.
        if (c == '"')
            inQuotes = !inQuotes;
        else if (inQuotes)
            continue;
        else if (c == '\n')
            break;
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
    }
    // Tabs must outnumber both others, and semicolons must outnumber commas: "a;b;c,d" gives a
    // semicolon, a tie of the two a comma.
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return semicolons > commas ? ';' : ',';
}

TableReader OpenTable(std::string_view text, TableFormat format, char separator) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // Left in, the mark would become part of the first header name and hide a quote that opens it.
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    if (format == TableFormat::Tsv)
        separator = '\t';
    else if (separator == 0)
        separator = DetectSeparator(text);
    // The reader holds only a view, so the caller's text must outlive it.
    return {text, format, separator};
}

bool NextTableRow(TableReader& reader, TableRow& row) {
    while (!reader.stopped && reader.pos < reader.text.size()) {
        // The row readers append to fields, so the row is emptied each time round, also after a
        // blank row was skipped.
        row = TableRow{};
        row.line = reader.line;
        if (reader.format == TableFormat::Csv)
            ReadCsvRow(reader, row);
        else
            ReadTsvRow(reader, row);
        // Nothing after a quote that is not closed can be told apart from it.
        reader.stopped = !row.fault.empty();
        const bool blank = row.fields.size() == 1 && row.fields[0].empty() && row.fault.empty();
        if (!blank)
            return true;
    }
    return false;
}

// Takes a CSV table as comma-separated without looking at its header. A row with a fault is still
// returned, as the last one, so callers need to check its fault.
std::vector<TableRow> ParseTable(std::string_view text, TableFormat format) {
    TableReader reader = OpenTable(text, format, FieldSeparator(format));
    std::vector<TableRow> rows;
    for (TableRow row; NextTableRow(reader, row);)
        rows.push_back(std::move(row));
    return rows;
}
