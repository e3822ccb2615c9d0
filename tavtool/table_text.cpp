// Writing and reading CSV and TSV fields.
#include "tavtool/table_text.h"

#include <array>
#include <cstdint>

#include "common/cp866.h"

namespace {

// The UTF-8 bytes of every CP866 byte, built once.
struct Utf8Form {
    char bytes[4] = {};
    uint8_t size = 0;
};

const std::array<Utf8Form, 256>& Utf8Table() {
    static const std::array<Utf8Form, 256> table = [] {
        std::array<Utf8Form, 256> t;
        for (int byte = 0; byte < 256; ++byte) {
            std::string utf8;
            AppendUtf8(utf8, Cp866ToUnicode(uint8_t(byte)));
            utf8.copy(t[byte].bytes, utf8.size());
            t[byte].size = uint8_t(utf8.size());
        }
        return t;
    }();
    return table;
}

bool NeedsCsvQuotes(std::string_view text) {
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

bool NeedsTsvEscape(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == '\\';
}

char TsvEscapeLetter(char c) {
    return c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
}

char TsvUnescape(char letter) {
    return letter == 't' ? '\t' : letter == 'n' ? '\n' : letter == 'r' ? '\r' : letter;
}

// Appends UTF-8 text with the form's quoting; ASCII needs no conversion.
template <typename PutByte>
void PutQuoted(Output& out, std::string_view text, TableFormat format, PutByte put) {
    if (format == TableFormat::Csv) {
        bool quoted = NeedsCsvQuotes(text);
        if (quoted)
            out.Put('"');
        for (char c : text) {
            if (c == '"')
                out.Put('"');
            put(c);
        }
        if (quoted)
            out.Put('"');
        return;
    }
    for (char c : text) {
        if (NeedsTsvEscape(c)) {
            out.Put('\\');
            out.Put(TsvEscapeLetter(c));
        } else {
            put(c);
        }
    }
}

std::vector<TableRow> ParseCsv(std::string_view text, int line) {
    std::vector<TableRow> rows;
    std::size_t pos = 0;
    while (pos < text.size()) {
        TableRow row;
        row.line = line;
        std::string field;
        bool rowEnded = false;
        while (!rowEnded) {
            if (pos < text.size() && text[pos] == '"') {
                ++pos;
                for (;;) {
                    if (pos >= text.size()) {
                        row.fault = "a quoted field is not closed";
                        rowEnded = true;
                        break;
                    }
                    char c = text[pos++];
                    if (c == '"' && pos < text.size() && text[pos] == '"') {
                        field += '"';
                        ++pos;
                    } else if (c == '"') {
                        break;
                    } else {
                        if (c == '\n')
                            ++line;
                        field += c;
                    }
                }
            }
            // Unquoted characters, or what follows a closing quote, up to the separator.
            while (!rowEnded && pos < text.size() && text[pos] != ',' && text[pos] != '\n' &&
                   !(text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n'))
                field += text[pos++];
            row.fields.push_back(std::move(field));
            field.clear();
            if (rowEnded || pos >= text.size())
                break;
            if (text[pos] == ',') {
                ++pos;
                continue;
            }
            pos += text[pos] == '\r' ? 2 : 1;
            ++line;
            rowEnded = true;
        }
        bool blank = row.fields.size() == 1 && row.fields[0].empty() && row.fault.empty();
        if (!blank)
            rows.push_back(std::move(row));
        if (!rows.empty() && !rows.back().fault.empty())
            break;
    }
    return rows;
}

std::vector<TableRow> ParseTsv(std::string_view text, int line) {
    std::vector<TableRow> rows;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        pos = end + 1;
        TableRow row;
        row.line = line++;
        if (raw.empty())
            continue;
        std::string field;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\t') {
                row.fields.push_back(std::move(field));
                field.clear();
            } else if (raw[i] == '\\' && i + 1 < raw.size()) {
                field += TsvUnescape(raw[++i]);
            } else {
                field += raw[i];
            }
        }
        row.fields.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void PutCp866Field(Output& out, std::string_view cp866, TableFormat format) {
    const auto& table = Utf8Table();
    PutQuoted(out, cp866, format, [&](char c) {
        const Utf8Form& form = table[uint8_t(c)];
        out.Put(std::string_view(form.bytes, form.size));
    });
}

void PutTextField(Output& out, std::string_view text, TableFormat format) {
    PutQuoted(out, text, format, [&](char c) { out.Put(c); });
}

std::vector<TableRow> ParseTable(std::string_view text, TableFormat format) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    return format == TableFormat::Csv ? ParseCsv(text, 1) : ParseTsv(text, 1);
}
