// tavtool check: the soundness of a database file, one line per finding.
#include <algorithm>
#include <array>
#include <string>

#include "common/base_record.h"
#include "common/cp866.h"
#include "common/factor_totals.h"
#include "common/record_rules.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "tavtool/base_pass.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"

namespace {

// Checks a database file record by record, printing a line for each finding and a closing summary.
// CheckBase opens the file and scans its whole records; Pass::Take counts the free slots and sends
// live records through CheckLengths, CheckSubject and CheckCounts, in that order because the
// length faults decide which texts are judged. CheckTail then accounts for the bytes behind the
// scanned records. All of them report through one Findings, whose count decides between
// ExitFindings and ExitOk.
struct Findings {
    Output& out;
    int count = 0;

    // A negative record number marks a finding about the file as a whole, and its line starts with
    // the offset. Offsets count bytes from the start of the file, not of the record.
    void Say(long long record, long long offset, std::string_view text) {
        ++count;
        if (record >= 0) {
            out.Put("record ");
            out.PutNumber(record);
            out.Put(", ");
        }
        out.Put("offset ");
        out.PutNumber(offset);
        out.Put(": ");
        out.Put(text);
        out.Put('\n');
    }
};

// A field's text in quotes, its control codes written as \xNN so the line stays one line.
std::string Shown(std::string_view cp866) {
    std::string text = "\"";
    for (char c : cp866) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // pass for control codes.
        auto byte = uint8_t(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char hex[] = "0123456789ABCDEF";
            // The high four bits come first: byte 0x1B is written as \x1B.
            text.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]);
        } else {
            AppendUtf8(text, Cp866ToUnicode(byte));
        }
    }
    return text + "\"";
}

// Which fields have a length byte beyond their width: their text is not checked further.
struct LengthFaults {
    bool date = false, surname = false, info = false;
};

// Reads the raw bytes, where each text field starts with its length byte. The fault pointer ties a
// table row to its flag in the result, so a further field needs both a row and a flag.
LengthFaults CheckLengths(Findings& findings, int n, const uint8_t* bytes) {
    struct Field {
        std::size_t offset;
        std::size_t width;
        std::string_view name;
        bool* fault;
    };
    LengthFaults faults;
    const Field fields[] = {{BaseRecordOffset::Date, DateWidth, "date", &faults.date},
                            {BaseRecordOffset::Surname, SurnameWidth, "surname", &faults.surname},
                            {BaseRecordOffset::Info, InfoWidth, "info", &faults.info}};
    const long long base = (long long)n * BaseRecordSize;
    for (const Field& field : fields) {
        // A length equal to the width is a full field and no fault.
        if (bytes[field.offset] <= field.width)
            continue;
        *field.fault = true;
        findings.Say(n, base + (long long)field.offset,
                     std::string(field.name) + " length byte " +
                         std::to_string(bytes[field.offset]) + " exceeds its width " +
                         std::to_string(field.width));
    }
    return faults;
}

// The date and surname are judged only if their length byte was in range, so one damaged byte does
// not raise a second finding about the same text. The info text has no rule here beyond its
// length.
void CheckSubject(Findings& findings, int n, const StoredFields& record,
                  const LengthFaults& faults) {
    const long long base = (long long)n * BaseRecordSize;
    StoredDate date;
    if (!faults.date && !ParseStoredDate(record.date, date))
        findings.Say(n, base + BaseRecordOffset::Date,
                     "date " + Shown(record.date) + " is not a day written YY/MM/DD");
    if (!faults.surname && !SurnameAcceptable(record.surname))
        findings.Say(n, base + BaseRecordOffset::Surname,
                     "surname " + Shown(record.surname) + " breaks the entry rule");
    if (!SexAcceptable(record.sex))
        findings.Say(n, base + BaseRecordOffset::Sex,
                     "sex byte " + std::to_string(record.sex) + " is neither М nor Ж");
    if (record.age > HighestEntryAge)
        findings.Say(n, base + BaseRecordOffset::Age,
                     "age " + std::to_string(record.age) + " is above " +
                         std::to_string(HighestEntryAge));
}

void CheckCounts(Findings& findings, int n, const StoredFields& record) {
    const long long base = (long long)n * BaseRecordSize;
    bool outOfRange = false;
    for (std::size_t i = 0; i < record.counts.size(); ++i) {
        if (CountAcceptable(record.counts[i]))
            continue;
        outOfRange = true;
        // Counts take two bytes each, so count 5 lies 10 bytes behind the first.
        findings.Say(n, base + (long long)(BaseRecordOffset::Counts + 2 * i),
                     "count " + CountColumnNames()[i] + " is " + std::to_string(record.counts[i]) +
                         ", outside " + std::to_string(LowestCount) + " to " +
                         std::to_string(HighestCount));
    }
    // Counts out of range break the totals as well; one finding for them is enough.
    if (outOfRange)
        return;
    // A wrong total belongs to four counts, but the finding names one offset, that of count 2 *
    // factor: for factor 3 this is 12 bytes behind the first count.
    for (int factor = 0; factor < FactorCount; ++factor)
        if (FactorTotalWrong(record.counts, factor))
            findings.Say(n, base + (long long)(BaseRecordOffset::Counts + 4 * factor),
                         "the four counts of factor " + std::string(FactorNames[factor]) +
                             " add up to " + std::to_string(FactorTotal(record.counts, factor)) +
                             ", not " + std::to_string(FactorPortraits));
}

void PutSummary(Output& out, int records, int live, int freeSlots, long long trailing) {
    out.Put("records: ");
    out.PutNumber(records);
    out.Put(", live: ");
    out.PutNumber(live);
    out.Put(", free slots: ");
    out.PutNumber(freeSlots);
    out.Put(", trailing bytes: ");
    out.PutNumber(trailing);
    out.Put('\n');
}

// Every record of the file: free slots counted, and told where the shell would take them
// for live records; live records checked field by field.
struct Pass {
    Findings& findings;
    // CheckBase sets this from the opened file before the scan. At -1, with no live record, no
    // free slot can lie before it and none is reported.
    int lastLive = -1;
    int freeSlots = 0;

    void Take(int n, const uint8_t* bytes) {
        if (IsFreeSlot(BaseRecordView(bytes))) {
            ++freeSlots;
            // Free slots behind the last live record are normal and only counted.
            if (n < lastLive)
                findings.Say(n, (long long)n * BaseRecordSize,
                             "free slot before the last live record " + std::to_string(lastLive));
            return;
        }
        LengthFaults faults = CheckLengths(findings, n, bytes);
        const StoredFields record = FieldsOf(bytes);
        CheckSubject(findings, n, record, faults);
        CheckCounts(findings, n, record);
    }
};

// Splits what lies behind the scanned records into whole records and odd bytes. A file of ten
// records and 7 more bytes gives one finding of 7 trailing bytes, at the offset where the tenth
// record ends.
void CheckTail(Findings& findings, const OpenedBase& scan, long long& trailing) {
    const long long named = (long long)scan.records * BaseRecordSize;
    const long long beyond = scan.length - named;
    trailing = beyond;
    // A whole record can lie beyond only at the limit: below it, records is the length divided by
    // the record size, which leaves less than one record over.
    if (scan.records == MaxBaseRecords && beyond >= BaseRecordSize) {
        findings.Say(-1, named,
                     std::to_string(beyond / BaseRecordSize) + " records stand beyond the " +
                         std::to_string(MaxBaseRecords) + " an index can name");
        // The surplus records have their own finding, so just the remainder stays: two surplus
        // records and 7 bytes leave 7.
        trailing = beyond % BaseRecordSize;
    }
    if (trailing > 0)
        findings.Say(-1, scan.length - trailing,
                     std::to_string(trailing) + " trailing bytes make no whole record");
}

} // namespace

int CheckBase(const std::string& basePath, Output& out, Output& err) {
    // Must live until the scan is done, since ScanBaseRecords takes no path and reads the file
    // opened here; the destructor closes it on every return.
    OpenedBase base(basePath);
    if (base.result != IoOk)
        return SayFileError(err, "cannot read", basePath, base.result);
    Findings findings{out};
    Pass pass{findings, base.last, 0};
    IoResult read =
        ScanBaseRecords(0, int16_t(base.records - 1), [&](int16_t n, BaseRecordSpan bytes) {
            pass.Take(n, bytes.data());
            return true;
        });
    if (read != IoOk)
        return SayFileError(err, "cannot read", basePath, read);
    long long trailing = 0;
    CheckTail(findings, base, trailing);
    // Live is the last live index plus one, as the shell counts, so a free slot among the live
    // records appears in both numbers: six slots with 2 and 5 free give live 5 and free slots 2.
    PutSummary(out, base.records, pass.lastLive + 1, pass.freeSlots, trailing);
    return FinishOutput(out, err, findings.count > 0 ? ExitFindings : ExitOk);
}
