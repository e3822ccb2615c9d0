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
#include "platform/file.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/whole_file.h"

namespace {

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

// The stored form of an ISO date of 1994 to 2050, for a table that gives only that.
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

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    return quoted.append(1, '"').append(text).append(1, '"');
}

// The subject's fields of a row; empty when they pass, else why not.
std::string TakeSubject(const TableRow& row, const ColumnPlace& place, BaseRecord& record) {
    // The checks run in order and stop at the first failure, so on a reason the record is only
    // partly filled and must not be used. The indexes rely on the width check TakeRow makes
    // beforehand.
    const auto& f = row.fields;
    std::string date = f[place.date];
    if (date.empty() && place.dateIso >= 0)
        date = StoredFormOfIso(f[place.dateIso]);
    StoredDate parsed;
    if (!ParseStoredDate(date, parsed))
        return "date " + Quoted(f[place.date]) + " is not a day written YY/MM/DD";
    // Assigned only after parsing, in the YY/MM/DD form whether it came from the date cell or from
    // date_iso. A date cell that is filled but wrong is never replaced by date_iso.
    record.date.Assign(date);

    // Converted before it is measured: code page 866 has one byte per character, so size() then
    // counts characters, where the UTF-8 cell would count two for each Cyrillic letter.
    std::string surname;
    if (!Utf8ToCp866Exact(f[place.surname], surname))
        return "surname " + Quoted(f[place.surname]) + " has a character outside code page 866";
    if (surname.size() > SurnameWidth)
        return "surname " + Quoted(f[place.surname]) + " is longer than " +
               std::to_string(SurnameWidth) + " characters";
    if (!SurnameAcceptable(surname))
        return "surname " + Quoted(f[place.surname]) +
               " is not capital Cyrillic letters ending in two initials, as \"ИВАНОВ А Н\"";
    record.surname.Assign(surname);

    // SexOf gives 0 for anything but the two capital letters, an empty cell included.
    record.sex = SexOf(f[place.sex]);
    if (record.sex == 0)
        return "sex " + Quoted(f[place.sex]) + " is neither М nor Ж";

    std::optional<int> age = WholeNumber(f[place.age], HighestEntryAge);
    if (!age)
        return "age " + Quoted(f[place.age]) + " is not a whole number from 0 to " +
               std::to_string(HighestEntryAge);
    record.age = uint8_t(*age);

    // An empty information cell passes, unlike the other fields of the subject.
    std::string info;
    if (!Utf8ToCp866Exact(f[place.info], info))
        return "info has a character outside code page 866";
    if (info.size() > InfoWidth)
        return "info is longer than " + std::to_string(InfoWidth) + " characters";
    record.info.Assign(info);
    return {};
}

// Works in two passes: every count is read and stored first, because the totals afterwards add up
// counts from different columns.
std::string TakeCounts(const TableRow& row, const ColumnPlace& place, BaseRecord& record) {
    for (std::size_t i = 0; i < place.counts.size(); ++i) {
        const std::string& text = row.fields[place.counts[i]];
        std::optional<int> count = WholeNumber(text, HighestCount);
        if (!count)
            return CountColumnNames()[i] + " " + Quoted(text) + " is not a whole number from " +
                   std::to_string(LowestCount) + " to " + std::to_string(HighestCount);
        record.counts[i] = int16_t(*count);
    }
    // Each count may be in range and the row still be wrong, so the four counts of each factor
    // must also add up to exactly FactorPortraits.
    for (int factor = 0; factor < FactorCount; ++factor) {
        const int total = FactorTotal(record.counts, factor);
        if (total != FactorPortraits)
            return "the four counts of factor " + std::string(FactorNames[factor]) + " add up to " +
                   std::to_string(total) + ", not " + std::to_string(FactorPortraits);
    }
    return {};
}

// The record of a row; empty when it passes every rule, else the reason it does not.
std::string TakeRow(const TableRow& row, const ColumnPlace& place, std::size_t width,
                    BaseRecord& record) {
    // A row the reader already found faulty is refused with the reader's own reason, before its
    // fields are looked at.
    if (!row.fault.empty())
        return row.fault;
    // Keeps every later row.fields[place...] in bounds, since each place is below the header's
    // width. With all 37 required columns and date_iso the header has 38 fields, and a row of 37
    // is refused here rather than read past its end.
    if (row.fields.size() != width)
        return "has " + std::to_string(row.fields.size()) + " fields, the header " +
               std::to_string(width);
    // Starts from a blank record, so nothing of an earlier row can stay in it.
    record = BaseRecord{};
    std::string reason = TakeSubject(row, place, record);
    return reason.empty() ? TakeCounts(row, place, record) : reason;
}

// The file's bytes with the records stored behind the last live one, as a store does:
// over the free slots first, then at the end (over trailing bytes that make no record).
std::vector<uint8_t> AppendedImage(BaseImage& image, const std::vector<BaseRecord>& records) {
    // Takes the bytes out of the image instead of copying them, so the caller must not use
    // image.bytes after this call.
    std::vector<uint8_t> bytes = std::move(image.bytes);
    // With lastLive 4 writing starts at slot 5, byte 5 * BaseRecordSize; with lastLive -1 it
    // starts at byte 0.
    std::size_t at = std::size_t(image.lastLive + 1) * BaseRecordSize;
    for (const BaseRecord& record : records) {
        // The vector only grows, never shrinks: free slots beyond the last new record keep their
        // bytes, and an incomplete tail is overwritten and extended to a whole record.
        if (bytes.size() < at + BaseRecordSize)
            bytes.resize(at + BaseRecordSize);
        BaseRecordBytes encoded = EncodeBaseRecord(record);
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + std::ptrdiff_t(at));
        at += BaseRecordSize;
    }
    return bytes;
}

// The database locked for the import, waiting a few seconds while another program (a shell
// storing or deleting, another import) holds it, and saying so.
IoResult LockForImport(BaseLock& lock, const std::string& basePath, Output& err) {
    // The lock is tried at 0, 100, 200 and so on up to 5000 ms: 51 attempts with 50 sleeps between
    // them.
    constexpr int StepMs = 100, LimitMs = 5000;
    for (int waited = 0;; waited += StepMs) {
        // Only IoLocked is worth waiting for; success or any other failure goes back to the caller
        // at once.
        IoResult locked = LockBase(lock, basePath, FileLockKind::Exclusive);
        if (locked != IoLocked || waited >= LimitMs)
            return locked;
        // Said after the first refusal only, not at each of the retries.
        if (waited == 0)
            SayProblem(err, basePath + " is in use by another program; waiting");
        std::this_thread::sleep_for(std::chrono::milliseconds(StepMs));
    }
}

} // namespace

// The whole table is read and checked before the database is locked or opened, so a bad table
// leaves the database alone and the lock is not held while rows are parsed. Troubles with files or
// the header give ExitTrouble; rejected rows, or too many records, give ExitFindings.
int ImportTable(const std::string& tablePath, const std::string& basePath, TableFormat format,
                bool skipInvalid, Output& out, Output& err) {
    std::string text;
    if (IoResult result = ReadWholeFile(tablePath, text); result != IoOk)
        return SayFileError(err, "cannot read", tablePath, result);
    // Row by row: only the records taken are kept.
    TableReader table = OpenTable(text, format);
    TableRow header;
    if (!NextTableRow(table, header) || !header.fault.empty()) {
        SayProblem(err, tablePath + ": no header row");
        return ExitTrouble;
    }
    ColumnPlace place;
    if (std::string missing = PlaceColumns(header.fields, place); !missing.empty()) {
        SayProblem(err, tablePath + ": the header has no column \"" + missing + "\"");
        return ExitTrouble;
    }
    // Collected in table order, which becomes their order in the database.
    std::vector<BaseRecord> accepted;
    int rejected = 0;
    for (TableRow row; NextTableRow(table, row);) {
        BaseRecord record;
        std::string reason = TakeRow(row, place, header.fields.size(), record);
        if (reason.empty()) {
            accepted.push_back(record);
            continue;
        }
        // A bad row does not end the loop, so one run reports the first problem of every bad row
        // with its line number.
        ++rejected;
        std::string where = tablePath;
        where.append(":").append(std::to_string(row.line)).append(": ");
        SayProblem(err, where + reason);
    }
    // Must come before anything touches the database: this is what makes the import all or none
    // unless skipInvalid is set.
    if (rejected > 0 && !skipInvalid) {
        SayProblem(err, std::to_string(rejected) + " rows rejected; nothing imported");
        return ExitFindings;
    }

    // Held from the read to the replacement, so that no store or deletion of another
    // program falls between them.
    BaseLock lock;
    if (IoResult locked = LockForImport(lock, basePath, err); locked == IoLocked) {
        SayProblem(err, basePath + " stayed in use by another program; nothing imported");
        return ExitTrouble;
    } else if (locked != IoOk) {
        return SayFileError(err, "cannot lock", basePath, locked);
    }
    BaseImage image;
    if (IoResult result = ReadBaseImage(basePath, image, true); result != IoOk)
        return SayFileError(err, "cannot read", basePath, result);
    // The image then holds just the first part of the file. Replacing the file with it would drop
    // the records beyond that part.
    if (image.fileSize > (long long)image.bytes.size()) {
        SayProblem(err, basePath + " holds more records than an index can name; nothing imported");
        return ExitTrouble;
    }
    // Counted from the last live record, not from the file's size, so free slots at the end are
    // used again. It must be taken from the image before AppendedImage empties it.
    const int first = image.lastLive + 1;
    // Reaching MaxBaseRecords exactly is allowed; the last record then has number MaxBaseRecords -
    // 1. The cast makes the sum long long, so a huge table cannot overflow int.
    if (first + (long long)accepted.size() > MaxBaseRecords) {
        SayProblem(err, basePath + " would hold more than " + std::to_string(MaxBaseRecords) +
                            " records; nothing imported");
        return ExitFindings;
    }
    // Under skipInvalid the good rows go in, yet the exit code still tells a script that some were
    // rejected.
    int exitCode = rejected > 0 ? ExitFindings : ExitOk;
    // With nothing accepted the file is not rewritten, and the run reports 0 records imported.
    if (!accepted.empty()) {
        const std::vector<uint8_t> bytes = AppendedImage(image, accepted);
        // Tells a failure before the replacement, where nothing was imported, from one after it,
        // where the count must still be printed.
        bool renamed = false;
        IoResult result = ReplaceWholeFile(basePath, bytes.data(), bytes.size(), renamed);
        if (result != IoOk && !renamed)
            return SayFileError(err, "cannot write", basePath, result);
        // The records are in the file; only what came after the replacement failed.
        if (result != IoOk)
            exitCode = SayFileError(err, "imported, but then failed on", basePath, result);
    }
    out.PutNumber((long long)accepted.size());
    out.Put(" records imported");
    if (!accepted.empty()) {
        out.Put(" as records ");
        out.PutNumber(first);
        out.Put(" to ");
        // Both ends are inclusive, hence the - 1: three records from 12 on are reported as records
        // 12 to 14.
        out.PutNumber(first + (long long)accepted.size() - 1);
    }
    out.Put('\n');
    return FinishOutput(out, err, exitCode);
}
