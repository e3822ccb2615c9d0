// tavtool import: examinations from a table appended behind the last live record, all or none.
#include <chrono>
#include <optional>
#include <thread>

#include "common/base_record.h"
#include "common/cp866.h"
#include "common/factor_totals.h"
#include "common/record_rules.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "database/base_wait.h"
#include "platform/file.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/shown_text.h"
#include "tavtool/table_encoding.h"
#include "tavtool/translation.h"
#include "tavtool/whole_file.h"

namespace {

// The largest table taken: the largest file of records as rows of 2 KiB, more than an
// exported row takes, with a header.
constexpr std::size_t LargestTableBytes = std::size_t(MaxBaseRecords + 1) * 2048;

std::string SeparatorName(char separator) {
    return separator == '\t' ? Tr("tabs") : separator == ';' ? Tr("semicolons") : Tr("commas");
}

// Where each column the import takes stands in a row; -1 when the header lacks it.
struct ColumnPlace {
    // After PlaceColumns succeeds only dateIso may still be -1. The other places are then indexes
    // into the header, and TakeRow's width check makes them good for the row as well.
    int date = -1, dateIso = -1, surname = -1, sex = -1, age = -1, info = -1;
    // Entry i tells where record.counts[i] comes from, in the order of CountColumnNames.
    std::array<int, 32> counts;
    // The array has no initializer of its own, so without the fill its entries would be
    // indeterminate.
    ColumnPlace() { counts.fill(-1); }
};

// Names must match byte for byte, case included. Of two columns with the same name the first is
// taken and the later one ignored.
int FindColumn(const std::vector<std::string>& header, std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return int(i);
    return -1;
}

// A name the header gives twice, or empty.
std::string RepeatedColumn(const std::vector<std::string>& header) {
    for (std::size_t i = 0; i < header.size(); ++i)
        for (std::size_t k = i + 1; k < header.size(); ++k)
            if (!header[i].empty() && header[i] == header[k])
                return header[i];
    return {};
}

// The places of the columns; the name of the first one missing, or empty.
std::string PlaceColumns(const std::vector<std::string>& header, ColumnPlace& place) {
    // Pairs a column name with the member that receives its place, so that one loop can both fill
    // and check them.
    struct Required {
        std::string_view name;
        int* where;
    };
    // Required even in a table that gives only ISO dates: such a table still needs a "date"
    // column, with its cells left empty. The order here decides which missing name is reported
    // first.
    const Required subject[] = {{"date", &place.date},
                                {"surname", &place.surname},
                                {"sex", &place.sex},
                                {"age", &place.age},
                                {"info", &place.info}};
    for (const Required& column : subject)
        if ((*column.where = FindColumn(header, column.name)) < 0)
            return std::string(column.name);
    for (std::size_t i = 0; i < place.counts.size(); ++i)
        if ((place.counts[i] = FindColumn(header, CountColumnNames()[i])) < 0)
            return CountColumnNames()[i];
    // Optional, so a -1 here is no error; TakeSubject then has nothing to fall back on when a date
    // cell is empty.
    place.dateIso = FindColumn(header, "date_iso");
    return {};
}

// Digits only: a sign, a space or an empty cell gives nullopt. The limit of three characters keeps
// value at 999 or less, so it cannot overflow; "007" passes as 7, while "0007" is refused for its
// length.
std::optional<int> WholeNumber(std::string_view text, int highest) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // For "042" value goes 0, 4, 42.
        value = value * 10 + (c - '0');
    }
    if (value > highest)
        return std::nullopt;
    return value;
}

// The stored form of an ISO date, for a table that gives only that; empty when it is none.
std::string StoredFormOfIso(std::string_view iso) {
    // The length is tested first, so that the two index accesses stay inside the text.
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-')
        return {};
    // "1994-03-07" becomes "94/03/07"; the century is lost here, which the next step makes up for.
    std::string stored = std::string(iso.substr(2, 2)) + "/" + std::string(iso.substr(5, 2)) + "/" +
                         std::string(iso.substr(8, 2));
    // Converting back catches a wrong century as well as a date that is no day. "1894-03-07" also
    // gives "94/03/07", but that reads back as "1994-03-07", differs from the input and is
    // refused.
    return IsoDate(stored) == iso ? stored : std::string();
}

// The date as the shell may store it: the form YY/MM/DD and a year it writes; a day the
// calendar lacks (94/02/31) passes, as the shell's date window takes it.
std::string TakeDate(const std::vector<std::string>& f, const ColumnPlace& place,
                     BaseRecord& record) {
    std::string date = f[place.date];
    const std::string iso = place.dateIso >= 0 ? f[place.dateIso] : std::string();
    if (date.empty())
        date = StoredFormOfIso(iso);
    StoredDate parsed;
    if (!ParseDateForm(date, parsed))
        return Format(Tr("date %s is not written YY/MM/DD"), ShownUtf8(f[place.date]));
    if (!StoredYearWritable(parsed.year))
        return Format(Tr("date %s has a year the shell never writes (51 to 93)"), ShownUtf8(date));
    if (!iso.empty() && IsoDate(date) != iso)
        return Format(Tr("date %s and date_iso %s disagree"), ShownUtf8(date), ShownUtf8(iso));
    record.date.Assign(date);
    return {};
}

bool HoldsControl(std::string_view text) {
    for (char c : text)
        if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F)
            return true;
    return false;
}

// A free text: in the code page, no control code (the shell's entry takes none), within
// its width. name is the column's name.
std::string TakeText(std::string_view name, const std::string& field, std::size_t width,
                     std::string& cp866) {
    if (!Utf8ToCp866Exact(field, cp866))
        return Format(Tr("%s %s has a character outside code page 866"), name, ShownUtf8(field));
    if (HoldsControl(cp866))
        return Format(Tr("%s %s has a control character"), name, ShownUtf8(field));
    if (cp866.size() > width)
        return Format(Tr("%s %s is longer than %s characters"), name, ShownUtf8(field), width);
    return {};
}

// The subject's fields of a row; empty when they pass, else why not.
std::string TakeSubject(const std::vector<std::string>& f, const ColumnPlace& place,
                        BaseRecord& record) {
    if (std::string reason = TakeDate(f, place, record); !reason.empty())
        return reason;

    std::string surname;
    if (std::string reason = TakeText("surname", f[place.surname], SurnameWidth, surname);
        !reason.empty())
        return reason;
    if (!SurnameAcceptable(surname))
        return Format(Tr("surname %s is not capital Cyrillic letters ending in two initials, as "
                         "\"ИВАНОВ А Н\""),
                      ShownUtf8(f[place.surname]));
    record.surname.Assign(surname);

    record.sex = SexOf(f[place.sex]);
    if (record.sex == 0)
        return Format(Tr("sex %s is neither М nor Ж"), ShownUtf8(f[place.sex]));

    std::optional<int> age = WholeNumber(f[place.age], HighestEntryAge);
    if (!age)
        return Format(Tr("age %s is not a whole number from 0 to %s"), ShownUtf8(f[place.age]),
                      HighestEntryAge);
    record.age = uint8_t(*age);

    std::string info;
    if (std::string reason = TakeText("info", f[place.info], InfoWidth, info); !reason.empty())
        return reason;
    record.info.Assign(info);
    return {};
}

// The counts, each from 0 to 6. Totals other than 6 pass: the shell's manual entry stores
// such counts.
std::string TakeCounts(const TableRow& row, const ColumnPlace& place, BaseRecord& record) {
    for (std::size_t i = 0; i < place.counts.size(); ++i) {
        const std::string& text = row.fields[place.counts[i]];
        std::optional<int> count = WholeNumber(text, HighestCount);
        if (!count)
            return Format(Tr("%s %s is not a whole number from %s to %s"), CountColumnNames()[i],
                          ShownUtf8(text), LowestCount, HighestCount);
        record.counts[i] = int16_t(*count);
    }
    return {};
}

// The free-text fields less the apostrophe export puts before a formula-like text.
std::vector<std::string> Unmarked(const std::vector<std::string>& fields, const ColumnPlace& place,
                                  bool raw) {
    std::vector<std::string> f = fields;
    if (!raw)
        for (int column : {place.date, place.surname, place.sex, place.info})
            TakeFormulaMark(f[column]);
    return f;
}

// The record of a row; empty when it passes every rule, else the reason it does not.
std::string TakeRow(const TableRow& row, const ColumnPlace& place, std::size_t width, bool raw,
                    BaseRecord& record) {
    if (!row.fault.empty())
        return row.fault;
    if (row.fields.size() != width)
        return Format(Tr("has %s fields, the header %s"), row.fields.size(), width);
    record = BaseRecord{};
    std::string reason = TakeSubject(Unmarked(row.fields, place, raw), place, record);
    return reason.empty() ? TakeCounts(row, place, record) : reason;
}

// One step of the wait for the database: said at the first, then a moment slept.
void PauseForImport(int waited, const std::string& basePath, Output& err) {
    if (waited == 0)
        SayProblem(err, Format(Tr("%s is in use by another program; waiting"), basePath));
    std::this_thread::sleep_for(std::chrono::milliseconds(BaseWaitStepMs));
}

int SayFolderReadOnly(Output& err, const std::string& basePath) {
    SayProblem(err, Format(Tr("the folder of %s is read-only: an import, which replaces the "
                              "file, cannot be made there"),
                           basePath));
    return ExitTrouble;
}

// What the lock's failure was met at: the lock file beside the base, or a folder where it
// cannot be made.
int SayLockFailure(Output& err, const BaseFile& base, IoResult code) {
    if (LastBaseFailurePlace(base) == BaseFailurePlace::ReadOnlyFolder)
        return SayFolderReadOnly(err, base.path);
    if (LastBaseFailurePlace(base) == BaseFailurePlace::LockFile)
        return SayFileError(err, Tr("cannot open the lock file"),
                            ResolvedFileName(base.path) + std::string(BaseLockSuffix), code);
    return SayFileError(err, Tr("cannot lock"), base.path, code);
}

} // namespace

int ImportTable(const std::string& tablePath, const std::string& basePath,
                const ImportOptions& options, Output& out, Output& err) {
    std::string text;
    bool tooLarge = false;
    if (IoResult result = ReadWholeFile(tablePath, text, LargestTableBytes, tooLarge);
        result != IoOk)
        return SayFileError(err, Tr("cannot read"), tablePath, result);
    if (tooLarge) {
        SayProblem(err, Format(Tr("%s is larger than the largest table of %s records (%s MiB); "
                                  "nothing imported"),
                               tablePath, MaxBaseRecords, LargestTableBytes >> 20));
        return ExitTrouble;
    }
    if (options.cp1251) {
        text = Cp1251ToUtf8(text);
    } else if (!IsUtf8(text)) {
        SayProblem(err, Format(Tr("%s is not UTF-8; a table saved in the Windows Cyrillic code "
                                  "page is read with --encoding cp1251"),
                               tablePath));
        return ExitTrouble;
    }
    // Row by row: only the records taken are kept.
    // A table whose header is separated by tabs, with no separator named, is read in the
    // TSV form that export writes.
    TableFormat format = options.format;
    if (format == TableFormat::Csv && options.separator == 0 && DetectSeparator(text) == '\t')
        format = TableFormat::Tsv;
    TableReader table = OpenTable(text, format, options.separator);
    TableRow header;
    if (!NextTableRow(table, header) || !header.fault.empty()) {
        SayProblem(err, Format(Tr("%s: no header row"), tablePath));
        return ExitTrouble;
    }
    if (std::string repeated = RepeatedColumn(header.fields); !repeated.empty()) {
        SayProblem(err, Format(Tr("%s: the header names the column %s twice"), tablePath,
                               ShownUtf8(repeated)));
        return ExitTrouble;
    }
    ColumnPlace place;
    if (std::string missing = PlaceColumns(header.fields, place); !missing.empty()) {
        SayProblem(err, Format(Tr("%s: the header has no column \"%s\" (the columns are "
                                  "separated by %s)"),
                               tablePath, missing, SeparatorName(table.separator)));
        return ExitTrouble;
    }
    std::vector<BaseRecord> accepted;
    int rejected = 0;
    for (TableRow row; NextTableRow(table, row);) {
        if (accepted.size() + std::size_t(rejected) >= std::size_t(MaxBaseRecords)) {
            SayProblem(err, Format(Tr("%s holds more than %s rows; nothing imported"), tablePath,
                                   MaxBaseRecords));
            return ExitTrouble;
        }
        BaseRecord record;
        std::string reason = TakeRow(row, place, header.fields.size(), options.raw, record);
        if (reason.empty()) {
            accepted.push_back(record);
            continue;
        }
        ++rejected;
        SayProblem(err, Format("%s:%s: %s", tablePath, row.line, reason));
    }
    if (rejected > 0 && !options.skipInvalid) {
        SayProblem(err, Format(TrN("%s row rejected; nothing imported",
                                   "%s rows rejected; nothing imported", rejected),
                               rejected));
        return ExitFindings;
    }

    BaseFile base;
    base.path = basePath;
    const AppendOutcome appended =
        RetryWhileLocked([&] { return AppendBaseRecords(base, accepted); },
                         [&](int waited) { PauseForImport(waited, basePath, err); });
    const int first = appended.first;
    int exitCode = rejected > 0 ? ExitFindings : ExitOk;
    switch (appended.result) {
    case AppendResult::LockFailed:
        if (appended.code == IoLocked) {
            SayProblem(
                err, Format(Tr("%s stayed in use by another program; nothing imported"), basePath));
            return ExitTrouble;
        }
        return SayLockFailure(err, base, appended.code);
    case AppendResult::ReadFailed:
        return SayFileError(err, Tr("cannot read"), basePath, appended.code);
    case AppendResult::TooLarge:
        SayProblem(err, Format(Tr("%s holds more records than an index can name; nothing "
                                  "imported"),
                               basePath));
        return ExitTrouble;
    case AppendResult::Full:
        SayProblem(err, Format(Tr("%s would hold more than %s records; nothing imported"), basePath,
                               MaxBaseRecords));
        return ExitFindings;
    case AppendResult::WriteFailed:
        if (LastBaseFailurePlace(base) == BaseFailurePlace::ReadOnlyFolder)
            return SayFolderReadOnly(err, basePath);
        return SayFileError(err, Tr("cannot write"), basePath, appended.code);
    case AppendResult::NotWritable:
        SayProblem(err,
                   Format(Tr("%s may not be written by this user; nothing imported"), basePath));
        return ExitTrouble;
    case AppendResult::AppendedDespite:
        // The records are in the file; only what came after the replacement failed.
        exitCode = SayFileError(err, Tr("imported, but then failed on"), basePath, appended.code);
        break;
    case AppendResult::Appended:
        break;
    }
    // Numbered from 1, as the browser numbers them.
    const long long n = (long long)accepted.size();
    if (n == 0)
        out.Put(Tr("no records imported"));
    else if (n == 1)
        out.Put(Format(Tr("1 record imported as record %s"), first + 1));
    else
        out.Put(Format(TrN("%s record imported as records %s to %s",
                           "%s records imported as records %s to %s", n),
                       n, first + 1, first + n));
    out.Put('\n');
    return FinishOutput(out, err, exitCode);
}
