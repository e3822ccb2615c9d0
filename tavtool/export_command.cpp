// tavtool export: every live record as one row of a CSV or TSV table, or of a spreadsheet.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/base_record.h"
#include "common/cp866.h"
#include "common/factor_totals.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "method/profile.h"
#include "method/sign_table.h"
#include "platform/machine.h"
#include "tavtool/base_pass.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/translation.h"
#include "tavtool/xlsx_table.h"

namespace {

// Import finds its columns by these names: date, surname, sex, age and info must be in a table's
// header, while date_iso may be missing. Renaming one here makes exported tables unreadable to
// import.
constexpr std::string_view SubjectColumns[] = {"record", "date", "date_iso", "surname",
                                               "sex",    "age",  "info"};
// Derived values, written last in a row. Import looks for none of them, so they do not come back
// into a database.
constexpr std::string_view ProfileColumns[] = {"profile_codes", "second_plan_codes",
                                               "valid_totals"};

// Writes the names straight to out, unquoted. Their order has to match the fields PutRow appends
// and the list ColumnNames builds.
void PutHeader(Output& out, const TableOptions& options) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (options.byteOrderMark)
        out.Put(ByteOrderMark);
    const char separator = options.separator;
    bool first = true;
    // Puts the separator before every name but the first, so the line ends without one. The second
    // part joins a prefix and a factor name into one column without building a string.
    auto name = [&](std::string_view part, std::string_view rest = {}) {
        if (!first)
            out.Put(separator);
        first = false;
        out.Put(part);
        out.Put(rest);
    };
    for (std::string_view column : SubjectColumns)
        name(column);
    for (const std::string& column : CountColumnNames())
        name(column);
    // Plan outside, factor inside: all signs of the main round come first, then all of the second
    // plan. PutRow runs its loops the same way.
    for (std::string_view plan : {"sign_", "second_plan_sign_"})
        for (std::string_view factor : FactorNames)
            name(plan, factor);
    for (std::string_view column : ProfileColumns)
        name(column);
    out.Put(TableLineEnd);
}

// One row from the stored bytes of a live record; its number counted from 1, as the
// browser counts.
void PutRow(Output& out, const TableOptions& format, int n, const uint8_t* bytes) {
    const StoredFields record = FieldsOf(bytes);
    // The record number opens the row with no separator, which lets both helpers below begin by
    // adding one. Index 0 gives "1".
    std::string row = std::to_string(n + 1);
    // For text made by the program, such as numbers and the ISO date, added as it is. Stored text
    // goes through textField, which converts it from CP866 under the table's options.
    const auto field = [&](std::string_view text) {
        row += format.separator;
        row += text;
    };
    const auto textField = [&](std::string_view cp866) {
        row += format.separator;
        AppendCp866Field(row, cp866, format);
    };
    textField(record.date);
    field(IsoDate(record.date));
    textField(record.surname);
    // The sex is a single byte, so it is viewed as a text of length one. The view points into
    // record, which outlives the call.
    textField(std::string_view(reinterpret_cast<const char*>(&record.sex), 1));
    field(std::to_string(record.age));
    textField(record.info);
    for (int16_t count : record.counts)
        field(std::to_string(count));
    // Each profile holds two counts per factor, side by side: factor 3 takes its sign from
    // elements 6 and 7.
    const Profile main = MainProfile(record.counts), second = SecondPlanCounts(record.counts);
    for (const Profile* plan : {&main, &second})
        for (int f = 0; f < FactorCount; ++f)
            field(LookUpSign((*plan)[std::size_t(2 * f)], (*plan)[std::size_t(2 * f + 1)]));
    field(MainCodeLine(record.counts));
    field(SecondPlanCodeLine(record.counts));
    field(TotalsValid(record.counts) ? "1" : "0");
    row += TableLineEnd;
    out.Put(row);
}

// The header's column names, in the table's order.
std::vector<std::string> ColumnNames() {
    // The spreadsheet's counterpart of PutHeader. A column added to one belongs in the other, and
    // in both PutRow and SheetRowOf.
    std::vector<std::string> names(std::begin(SubjectColumns), std::end(SubjectColumns));
    for (const std::string& column : CountColumnNames())
        names.push_back(column);
    for (std::string_view plan : {"sign_", "second_plan_sign_"})
        for (std::string_view factor : FactorNames)
            names.push_back(std::string(plan) + std::string(factor));
    names.insert(names.end(), std::begin(ProfileColumns), std::end(ProfileColumns));
    return names;
}

// A stored text as a text cell: UTF-8, a control code of a damaged field as \xNN.
SheetCell TextCell(std::string_view cp866) {
    SheetCell cell;
    for (char c : cp866) {
        // Where char is signed, the Cyrillic byte 0x80 would be -128 and pass the test for control
        // codes below, so the comparison is made on the unsigned value.
        const auto byte = uint8_t(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char hex[] = "0123456789ABCDEF";
            // The high half of the byte, then the low: 0x1B gives digits 1 and 11, written \x1B.
            cell.text.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
        } else {
            AppendUtf8(cell.text, Cp866ToUnicode(byte));
        }
    }
    return cell;
}

SheetCell NumberCell(long long value) {
    SheetCell cell;
    cell.kind = SheetCell::Kind::Number;
    cell.number = value;
    return cell;
}

// The date as a date cell; an empty text cell for a day the calendar lacks.
SheetCell DateCell(std::string_view stored) {
    const std::string iso = IsoDate(stored);
    SheetCell cell;
    // Guards the conversions below, since std::stoi throws on text without digits. "1994-02-28"
    // splits at 0, 5 and 8 into 1994, 2 and 28.
    if (iso.size() != 10)
        return cell;
    cell.kind = SheetCell::Kind::Date;
    cell.year = std::stoi(iso.substr(0, 4));
    cell.month = std::stoi(iso.substr(5, 2));
    cell.day = std::stoi(iso.substr(8, 2));
    return cell;
}

// One cell for each name of ColumnNames, in the same order; nothing here ties a cell to its column
// but its position.
std::vector<SheetCell> SheetRowOf(int n, const uint8_t* bytes) {
    const StoredFields record = FieldsOf(bytes);
    std::vector<SheetCell> row;
    row.push_back(NumberCell(n + 1));
    // The stored text stands beside the date cell, so a day the calendar lacks, empty in the next
    // column, can still be read here.
    row.push_back(TextCell(record.date));
    row.push_back(DateCell(record.date));
    row.push_back(TextCell(record.surname));
    row.push_back(TextCell(std::string_view(reinterpret_cast<const char*>(&record.sex), 1)));
    row.push_back(NumberCell(record.age));
    row.push_back(TextCell(record.info));
    for (int16_t count : record.counts)
        row.push_back(NumberCell(count));
    const Profile main = MainProfile(record.counts), second = SecondPlanCounts(record.counts);
    for (const Profile* plan : {&main, &second})
        for (int f = 0; f < FactorCount; ++f)
            row.push_back(
                TextCell(LookUpSign((*plan)[std::size_t(2 * f)], (*plan)[std::size_t(2 * f + 1)])));
    row.push_back(TextCell(MainCodeLine(record.counts)));
    row.push_back(TextCell(SecondPlanCodeLine(record.counts)));
    row.push_back(NumberCell(TotalsValid(record.counts) ? 1 : 0));
    return row;
}

// Records past the last an index can name are none of the shell's: said after the rows,
// not dropped in silence. An output error is told by FinishOutput.
int FinishExport(const OpenedBase& base, const std::string& basePath, Output& out, Output& err) {
    // The division drops trailing bytes, and base.records is capped at MaxBaseRecords. The
    // difference is therefore 0 for a file within the cap, and 2 for one with two whole records
    // more.
    const long long beyond = base.length / BaseRecordSize - base.records;
    if (beyond <= 0)
        return FinishOutput(out, err, ExitOk);
    out.Drain();
    SayProblem(
        err, Format(TrN("%s: %s record beyond the %s an index can name is not exported",
                        "%s: %s records beyond the %s an index can name are not exported", beyond),
                    basePath, beyond, MaxBaseRecords));
    return FinishOutput(out, err, ExitFindings);
}

} // namespace

// Collects all rows in memory and puts nothing on out until the spreadsheet is built, so a failed
// read leaves no partial spreadsheet there.
int ExportSpreadsheet(const std::string& basePath, const std::string& outputPath, Output& out,
                      Output& err) {
    std::string reason;
    if (!SpreadsheetsAvailable()) {
        std::string none;
        // Called with no rows just to have reason filled with the message shown next; none is a
        // throwaway buffer.
        WriteSpreadsheet({}, {}, {}, none, reason);
        SayProblem(err, reason);
        return FinishOutput(out, err, ExitTrouble);
    }
    if (outputPath.empty() && StandardOutputIsTerminal()) {
        SayProblem(err, Tr("a spreadsheet is no text for the terminal: name its file with -o, or "
                           "send the output to a file"));
        return FinishOutput(out, err, ExitTrouble);
    }
    OpenedBase base(basePath);
    if (base.result != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, base.result);
    std::vector<std::vector<SheetCell>> rows;
    // The end index is inclusive. Free slots before the last live record become rows too, as in
    // ExportBase.
    IoResult read = ScanBaseRecords(base.file, 0, base.last, [&](int16_t n, BaseRecordSpan bytes) {
        rows.push_back(SheetRowOf(n, bytes.data()));
        return true;
    });
    if (read != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, read);
    std::string bytes;
    if (!WriteSpreadsheet(outputPath, ColumnNames(), rows, bytes, reason)) {
        SayProblem(err, reason);
        return FinishOutput(out, err, ExitTrouble);
    }
    out.Put(bytes);
    return FinishExport(base, basePath, out, err);
}

// Writes row by row instead of collecting. The header waits until the database has opened, so a
// file that cannot be opened yields no table at all.
int ExportBase(const std::string& basePath, const TableOptions& format, Output& out, Output& err) {
    OpenedBase base(basePath);
    if (base.result != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, base.result);
    PutHeader(out, format);
    // The live records as the shell takes them: a free slot among them stands as a row, as
    // the browser shows it, and check reports it.
    IoResult read = ScanBaseRecords(base.file, 0, base.last, [&](int16_t n, BaseRecordSpan bytes) {
        PutRow(out, format, n, bytes.data());
        return true;
    });
    // The header and some rows may already have gone to out by now; the returned exit code tells a
    // script that the table is incomplete.
    if (read != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, read);
    return FinishExport(base, basePath, out, err);
}
