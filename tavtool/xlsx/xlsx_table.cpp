// Spreadsheets (xlsx) through libxlsxwriter for writing, libzip and expat for reading.
#include "tavtool/xlsx_table.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <expat.h>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include "tavtool/translation.h"

namespace {

// Writing.

bool Failed(std::string& reason, int code) {
    // The result is false in each case, so a caller can set the reason and leave in one return
    // statement.
    reason = Format(Tr("the spreadsheet library failed (code %s)"), code);
    return false;
}

} // namespace

bool SpreadsheetsAvailable() {
    return true;
}

namespace {

// Writes the header as row 0 and the data below it. The first error stops the loops but not the
// closing of the book.
bool WriteBook(const std::string& path, const std::vector<std::string>& header,
               const std::vector<std::vector<SheetCell>>& rows, std::string& reason) {
    // Rows go out as they are written: a whole database takes little memory.
    lxw_workbook_options options = {};
    // In this mode libxlsxwriter lets go of a row once a later one is begun, so cells must be
    // written row by row from the top, as the loops below do.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr)
        return Failed(reason, LXW_ERROR_CREATING_XLSX_FILE);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    // Text cells carry the text format too, so that a value typed over one stays text.
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format* date = workbook_add_format(book);
    // The y and d in this format are also what IsDateFormat looks for, so dates written here are
    // read back as dates.
    format_set_num_format(date, "yyyy-mm-dd");
    int error = LXW_NO_ERROR;
    for (std::size_t c = 0; c < header.size() && error == LXW_NO_ERROR; ++c)
        error = worksheet_write_string(sheet, 0, lxw_col_t(c), header[c].c_str(), bold);
    for (std::size_t r = 0; r < rows.size() && error == LXW_NO_ERROR; ++r) {
        // Row 0 holds the header, so rows[0] goes to row 1, which a spreadsheet program shows as
        // 2.
        const auto row = lxw_row_t(r + 1);
        for (std::size_t c = 0; c < rows[r].size() && error == LXW_NO_ERROR; ++c) {
            const SheetCell& cell = rows[r][c];
            const auto col = lxw_col_t(c);
            switch (cell.kind) {
            case SheetCell::Kind::Text:
                // A blank cell still carries the text format, so an empty field stays a text cell
                // when someone fills it in.
                error = cell.text.empty()
                            ? worksheet_write_blank(sheet, row, col, text)
                            : worksheet_write_string(sheet, row, col, cell.text.c_str(), text);
                break;
            case SheetCell::Kind::Number:
                // The sheet stores numbers as doubles, which hold whole numbers exactly up to 2 to
                // the 53rd.
                error = worksheet_write_number(sheet, row, col, double(cell.number), nullptr);
                break;
            case SheetCell::Kind::Date: {
                lxw_datetime when = {cell.year, cell.month, cell.day, 0, 0, 0.0};
                error = worksheet_write_datetime(sheet, row, col, &when, date);
                break;
            }
            }
        }
    }
    // Called after a failed write too, because closing is also what frees the book and its
    // formats. The earlier error is then the one reported.
    const int closed = workbook_close(book);
    if (error != LXW_NO_ERROR)
        return Failed(reason, error);
    if (closed != LXW_NO_ERROR)
        return Failed(reason, closed);
    return true;
}

// A fresh name beside path (or in the temporary folder), created exclusively.
bool MakeTemporary(const std::string& path, std::string& made, std::string& reason) {
    const char* folder = std::getenv("TMPDIR");
    // With a path, the temporary file lies in the same folder and thus the same file system, which
    // rename needs. Without one, an unset or empty TMPDIR gives way to /tmp.
    std::string pattern =
        path.empty() ? std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                           "/tavtool-XXXXXX"
                     : path + ".XXXXXX";
    // mkstemp overwrites the six X in place, so the pattern must be a writable string; afterwards
    // it holds the name of the created file.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        reason = Format(Tr("cannot create a file beside %s (code %s)"), path, errno);
        return false;
    }
    ::close(fd);
    made = pattern;
    return true;
}

bool ReadBack(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    const bool read = std::ferror(file) == 0;
    // fclose stands first so that it runs after a failed read too; the other way round, the &&
    // would skip it and leave the file open.
    return std::fclose(file) == 0 && read;
}

} // namespace

// The book is written under a temporary name and then either renamed to path or, when path is
// empty, copied into bytes. A file already at path thus stays as it was until the new one is
// complete.
bool WriteSpreadsheet(const std::string& path, const std::vector<std::string>& header,
                      const std::vector<std::vector<SheetCell>>& rows, std::string& bytes,
                      std::string& reason) {
    std::string temporary;
    if (!MakeTemporary(path, temporary, reason))
        return false;
    bool done = WriteBook(temporary, header, rows, reason);
    if (done && path.empty()) {
        done = ReadBack(temporary, bytes);
        if (!done)
            reason = Format(Tr("cannot read back %s (code %s)"), temporary, errno);
    } else if (done && std::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = Format(Tr("cannot rename %s to %s (code %s)"), temporary, path, errno);
        done = false;
    }
    // What is left of a failed or copied temporary file goes; nothing more can be done about
    // one that will not.
    if (!done || path.empty())
        static_cast<void>(std::remove(temporary.c_str()));
    return done;
}

namespace {

// Reading.

// A number attribute; 0 when it holds none.
int NumberOf(const char* text) {
    return text != nullptr ? int(std::strtol(text, nullptr, 10)) : 0;
}

// Owns the open archive, so that each early return of ReadSpreadsheet closes it; zip_discard
// closes without writing anything. A copy would discard the same handle twice.
struct Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip != nullptr)
            zip_discard(zip);
    }
};

// One member of the archive whole; false when it is not there or cannot be read.
bool ReadMember(zip_t* zip, const std::string& name, std::string& bytes) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return false;
    // Far beyond any sheet of the database's rows.
    constexpr zip_uint64_t Largest = zip_uint64_t(1) << 30;
    // Tested before the buffer is allocated from the size the archive states. The limit of 1 GiB
    // also keeps the length within the int that ParseXml hands to expat.
    if (stat.size > Largest)
        return false;
    zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
    if (file == nullptr)
        return false;
    bytes.assign(std::size_t(stat.size), '\0');
    const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    // A short read and the -1 of a failed one both differ from the stated size.
    return got == zip_int64_t(stat.size);
}

// An XML member through expat: start, end and character data given to the handlers; the
// names without their namespace prefix.
struct XmlHandlers {
    // Any of the three may be left empty; ParseXml calls those that are set.
    std::function<void(std::string_view name, const char** attributes)> start;
    std::function<void(std::string_view name)> end;
    std::function<void(std::string_view text)> text;
};

// A prefix is the file's own choice, so x:sheet and sheet must both give sheet.
std::string_view LocalName(const char* name) {
    std::string_view view(name);
    const std::size_t colon = view.rfind(':');
    return colon == std::string_view::npos ? view : view.substr(colon + 1);
}

// Expat passes names and values in turn, ended by a null pointer, hence the step of 2. The prefix
// is dropped here as well: r:id is found as "id", while sheetId is a different name.
const char* Attribute(const char** attributes, std::string_view wanted) {
    for (int i = 0; attributes[i] != nullptr; i += 2)
        if (LocalName(attributes[i]) == wanted)
            return attributes[i + 1];
    return nullptr;
}

bool ParseXml(const std::string& bytes, XmlHandlers& handlers) {
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                        XML_ParserFree);
    if (!parser)
        return false;
    // Expat keeps the pointer, not a copy; handlers outlives the parser, which is freed when this
    // function returns.
    XML_SetUserData(parser.get(), &handlers);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const char* name, const char** attributes) {
            auto* h = static_cast<XmlHandlers*>(data);
            if (h->start)
                h->start(LocalName(name), attributes);
        },
        [](void* data, const char* name) {
            auto* h = static_cast<XmlHandlers*>(data);
            if (h->end)
                h->end(LocalName(name));
        });
    // Expat may deliver one run of text in several calls, so a text handler has to append rather
    // than assign.
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const char* text, int length) {
        auto* h = static_cast<XmlHandlers*>(data);
        if (h->text)
            h->text(std::string_view(text, std::size_t(length)));
    });
    // The whole member goes in as one final piece, so XML that breaks off early is an error here.
    return XML_Parse(parser.get(), bytes.data(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
}

struct Book {
    std::string sheetPath;
    bool date1904 = false;
};

// The first sheet's member and the workbook's date system.
bool ReadBook(zip_t* zip, Book& book) {
    // Takes two steps: xl/workbook.xml gives the relationship id of the first sheet, and the
    // relations file says which member that id stands for.
    std::string workbook, relations;
    if (!ReadMember(zip, "xl/workbook.xml", workbook))
        return false;
    std::string firstId;
    XmlHandlers onBook;
    onBook.start = [&](std::string_view name, const char** attributes) {
        if (name == "sheet" && firstId.empty())
            if (const char* id = Attribute(attributes, "id"))
                firstId = id;
        if (name == "workbookPr")
            if (const char* system = Attribute(attributes, "date1904"))
                book.date1904 =
                    std::string_view(system) == "1" || std::string_view(system) == "true";
    };
    if (!ParseXml(workbook, onBook) || firstId.empty())
        return false;
    if (!ReadMember(zip, "xl/_rels/workbook.xml.rels", relations))
        return false;
    XmlHandlers onRelations;
    onRelations.start = [&](std::string_view name, const char** attributes) {
        const char* id = Attribute(attributes, "Id");
        const char* target = Attribute(attributes, "Target");
        if (name == "Relationship" && id != nullptr && target != nullptr && firstId == id) {
            std::string path = target;
            // A target is relative to xl/ unless it starts with a slash: worksheets/sheet1.xml and
            // /xl/worksheets/sheet1.xml both give xl/worksheets/sheet1.xml, the form in which
            // members are named.
            book.sheetPath = path.starts_with("/") ? path.substr(1) : "xl/" + path;
        }
    };
    // An id without a relationship leaves sheetPath empty, which counts as failure.
    return ParseXml(relations, onRelations) && !book.sheetPath.empty();
}

// The shared strings, rich runs joined; phonetic runs left out.
bool ReadSharedStrings(zip_t* zip, std::vector<std::string>& strings) {
    std::string bytes;
    if (!ReadMember(zip, "xl/sharedStrings.xml", bytes))
        return true; // a sheet of numbers only has none
    bool inText = false;
    // Counts how deep the parser is inside rPh elements; a t there is a reading aid and not part
    // of the string.
    int phonetic = 0;
    XmlHandlers on;
    on.start = [&](std::string_view name, const char**) {
        // Each si adds an entry, even one without text, because cells refer to the strings by
        // position.
        if (name == "si")
            strings.emplace_back();
        else if (name == "rPh")
            ++phonetic;
        else if (name == "t")
            inText = phonetic == 0 && !strings.empty();
    };
    on.end = [&](std::string_view name) {
        if (name == "rPh")
            --phonetic;
        else if (name == "t")
            inText = false;
    };
    on.text = [&](std::string_view text) {
        if (inText)
            strings.back().append(text);
    };
    return ParseXml(bytes, on);
}

// Ids 14 to 22 and 45 to 47 are built-in date and time formats, which need no code in the file.
// Otherwise a y or d outside quotes decides: yyyy-mm-dd is a date, 0" day" is not.
bool IsDateFormat(int id, const std::string& code) {
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    bool quoted = false;
    for (char c : code) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == 'y' || c == 'Y' || c == 'd' || c == 'D'))
            return true;
    }
    return false;
}

// Which cell styles show a date.
bool ReadDateStyles(zip_t* zip, std::vector<bool>& dateStyles) {
    std::string bytes;
    // Without a styles member the list stays empty and no cell is taken for a date.
    if (!ReadMember(zip, "xl/styles.xml", bytes))
        return true;
    std::map<int, std::string> codes;
    // xf elements also occur in cellStyleXfs. A cell's style number counts those in cellXfs alone,
    // so taking in the others would shift the positions.
    bool inCellStyles = false;
    XmlHandlers on;
    on.start = [&](std::string_view name, const char** attributes) {
        if (name == "numFmt") {
            const char* id = Attribute(attributes, "numFmtId");
            const char* code = Attribute(attributes, "formatCode");
            if (id != nullptr && code != nullptr)
                codes[NumberOf(id)] = code;
        } else if (name == "cellXfs") {
            inCellStyles = true;
        } else if (name == "xf" && inCellStyles) {
            const char* id = Attribute(attributes, "numFmtId");
            const int number = NumberOf(id);
            // One entry per xf, in file order. An id without a numFmt entry gets an empty code
            // here, so its number alone decides.
            dateStyles.push_back(IsDateFormat(number, codes[number]));
        }
    };
    on.end = [&](std::string_view name) {
        if (name == "cellXfs")
            inCellStyles = false;
    };
    return ParseXml(bytes, on);
}

// The column of a cell reference ("AB12": 27), counted from 0; -1 when it has none.
int ColumnOf(std::string_view reference) {
    // The letters are digits in base 26 with A as 1: for AB, 1 * 26 + 2 = 28, less 1 is 27. The
    // row digits end the loop and are ignored.
    int column = 0;
    std::size_t i = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i)
        column = column * 26 + (reference[i] - 'A' + 1);
    // 16384, column XFD, is the last one a sheet can have, so the result is 16383 at most; this
    // also bounds the resize in ReadSpreadsheet.
    return i == 0 || column > 16384 ? -1 : column - 1;
}

// A day number of the sheet as YYYY-MM-DD.
std::string IsoOfSerial(long long serial, bool date1904) {
    // Days from 1970-01-01, shifted to 0000-03-01: the 1900 system counts from 1899-12-30,
    // the 1904 system from 1904-01-01.
    const long long z = (date1904 ? serial - 24107 : serial - 25569) + 719468;
    // An era is 400 years or 146097 days, after which the calendar repeats. For serial 45292 in
    // the 1900 system z is 739191, giving era 5 and day 8706 within it.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: (8706 - 5) / 365 is 23, so the year is 2023,
    // counted from March.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long year = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, which puts the leap day at the end of the year. Day 306 gives
    // mp 10 and day 1.
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year begun the March before, so they need one more: month
    // 1 turns 2023 into 2024, and the example ends as 2024-01-01.
    year += month <= 2 ? 1 : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(year), int(month), int(day));
    return text;
}

// A number cell as a text: whole numbers in digits, a date cell in ISO form.
std::string NumberText(const std::string& value, bool isDate, bool date1904) {
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The whole value must be one finite number; anything else is returned as it was written.
    if (end == value.c_str() || *end != '\0' || !std::isfinite(number))
        return value;
    // Fractions keep their written form, in a date cell too. Below 1e15 a double holds whole
    // numbers exactly and the cast to long long cannot overflow: 1E3 becomes 1000.
    if (std::floor(number) != number || std::fabs(number) > 1e15)
        return value;
    const auto whole = (long long)number;
    // In the 1900 system 2958465 is 9999-12-31, the last date with a four-digit year. Serials
    // outside the range come out as plain digits.
    if (isDate && whole > 0 && whole < 2958466)
        return IsoOfSerial(whole, date1904);
    return std::to_string(whole);
}

} // namespace

bool ReadSpreadsheet(const std::string& path, std::vector<SheetRow>& rows, std::string& reason) {
    // Set beforehand so that each failing return below carries it; it is cleared on success.
    reason = Tr("not a spreadsheet in the xlsx form");
    int error = 0;
    Archive archive;
    archive.zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive.zip == nullptr)
        return false;
    Book book;
    std::vector<std::string> strings;
    std::vector<bool> dateStyles;
    std::string sheet;
    // The order matters: ReadBook supplies the sheet's path, and the strings and date styles must
    // be complete before the first cell is resolved.
    if (!ReadBook(archive.zip, book) || !ReadSharedStrings(archive.zip, strings) ||
        !ReadDateStyles(archive.zip, dateStyles) || !ReadMember(archive.zip, book.sheetPath, sheet))
        return false;

    struct Cell {
        int column = -1;
        std::string type, value, inline_;
        int style = 0;
    } cell;
    // Where character data goes at the moment: a field of cell while inside v or an inline t, null
    // elsewhere, so that blanks between elements are dropped.
    std::string* gathering = nullptr;
    bool inInline = false;
    int rowNumber = 0;
    bool damaged = false;
    XmlHandlers on;
    on.start = [&](std::string_view name, const char** attributes) {
        if (name == "row") {
            const char* r = Attribute(attributes, "r");
            // A row without a number follows the one before it. Rows the file leaves out are not
            // filled in: rows 1 and 4 give two entries with those numbers.
            rowNumber = r != nullptr ? NumberOf(r) : rowNumber + 1;
            rows.push_back({rowNumber, {}});
        } else if (name == "c" && !rows.empty()) {
            const char* r = Attribute(attributes, "r");
            const char* t = Attribute(attributes, "t");
            const char* s = Attribute(attributes, "s");
            cell = {};
            // A cell without a reference goes right after the last one stored in its row.
            cell.column = r != nullptr ? ColumnOf(r) : int(rows.back().cells.size());
            // The format lets a cell leave out its type when it is a number.
            cell.type = t != nullptr ? t : "n";
            cell.style = NumberOf(s);
            // Noted rather than acted on, since the handlers do not stop the parser; the flag is
            // looked at after ParseXml.
            damaged = damaged || cell.column < 0;
        } else if (name == "v") {
            gathering = &cell.value;
        } else if (name == "is") {
            inInline = true;
        } else if (name == "t" && inInline) {
            gathering = &cell.inline_;
        }
    };
    on.end = [&](std::string_view name) {
        if (name == "v" || name == "t") {
            gathering = nullptr;
        } else if (name == "is") {
            inInline = false;
        } else if (name == "c" && !rows.empty() && cell.column >= 0) {
            // Resolved at the end of the cell, because its value comes after the start tag that
            // gave type and style.
            std::string text;
            if (cell.type == "s") {
                const std::size_t index = std::strtoul(cell.value.c_str(), nullptr, 10);
                // An index past the shared strings means the file contradicts itself, and the
                // whole read fails instead of passing an empty text.
                damaged = damaged || index >= strings.size();
                text = index < strings.size() ? strings[index] : std::string();
            } else if (cell.type == "inlineStr") {
                text = cell.inline_;
            } else if (cell.type == "n") {
                // A style number outside the list counts as no date.
                const bool isDate = cell.style >= 0 &&
                                    std::size_t(cell.style) < dateStyles.size() &&
                                    dateStyles[std::size_t(cell.style)];
                text = NumberText(cell.value, isDate, book.date1904);
            } else {
                text = cell.value; // str, b, e
            }
            std::vector<std::string>& cells = rows.back().cells;
            // Cells the file leaves out become empty texts: after A, a cell in D has column 3 and
            // stretches the row to 4, with B and C empty.
            if (cells.size() <= std::size_t(cell.column))
                cells.resize(std::size_t(cell.column) + 1);
            cells[std::size_t(cell.column)] = text;
        }
    };
    on.text = [&](std::string_view text) {
        if (gathering != nullptr)
            gathering->append(text);
    };
    // On failure rows keeps what was gathered so far, so a caller should go by the result.
    if (!ParseXml(sheet, on) || damaged)
        return false;
    reason.clear();
    return true;
}
