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
#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

namespace {

// Findings are damage the shell cannot have written; remarks are what it stores as typed
// (counts whose totals are not 6, a day the calendar lacks) and only tell.
struct Findings {
    Output& out;
    int count = 0;
    int remarks = 0;

    // record is the index, shown counted from 1 as the browser counts; -1 for none.
    void Say(long long record, long long offset, std::string_view text) {
        ++count;
        Put(record, offset, text);
    }
    void Remark(long long record, long long offset, std::string_view text) {
        ++remarks;
        Put(record, offset, Tr("remark: ") + std::string(text));
    }

  private:
    void Put(long long record, long long offset, std::string_view text) {
        if (record >= 0) {
            out.Put(Tr("record "));
            out.PutNumber(record + 1);
            out.Put(", ");
        }
        out.Put(Tr("offset "));
        out.PutNumber(offset);
        out.Put(": ");
        out.Put(text);
        out.Put('\n');
    }
};

std::string Shown(std::string_view cp866) {
    return ShownCp866(cp866);
}

// Which fields have a length byte beyond their width: their text is not checked further.
struct LengthFaults {
    bool date = false, surname = false, info = false;
};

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
        if (bytes[field.offset] <= field.width)
            continue;
        *field.fault = true;
        findings.Say(n, base + (long long)field.offset,
                     Format(Tr("%s length byte %s exceeds its width %s"), field.name,
                            bytes[field.offset], field.width));
    }
    return faults;
}

// A date not of the form, or of a year the shell never writes, is damage; a day the
// calendar lacks is what the date window takes, a remark.
void CheckDate(Findings& findings, int n, std::string_view text) {
    const long long offset = (long long)n * BaseRecordSize + BaseRecordOffset::Date;
    StoredDate date;
    if (!ParseDateForm(text, date))
        findings.Say(n, offset, Format(Tr("date %s is not written YY/MM/DD"), Shown(text)));
    else if (!StoredYearWritable(date.year))
        findings.Say(
            n, offset,
            Format(Tr("date %s has a year the shell never writes (51 to 93)"), Shown(text)));
    else if (!ParseStoredDate(text, date))
        findings.Remark(n, offset,
                        Format(Tr("date %s names no day of the calendar, as the date window "
                                  "takes it"),
                               Shown(text)));
}

void CheckSubject(Findings& findings, int n, const StoredFields& record,
                  const LengthFaults& faults) {
    const long long base = (long long)n * BaseRecordSize;
    if (!faults.date)
        CheckDate(findings, n, record.date);
    if (!faults.surname && !SurnameAcceptable(record.surname))
        findings.Say(n, base + BaseRecordOffset::Surname,
                     Format(Tr("surname %s breaks the entry rule"), Shown(record.surname)));
    if (!SexAcceptable(record.sex))
        findings.Say(n, base + BaseRecordOffset::Sex,
                     Format(Tr("sex byte %s is neither М nor Ж"), record.sex));
    if (record.age > HighestEntryAge)
        findings.Say(n, base + BaseRecordOffset::Age,
                     Format(Tr("age %s is above %s"), record.age, HighestEntryAge));
}

void CheckCounts(Findings& findings, int n, const StoredFields& record) {
    const long long base = (long long)n * BaseRecordSize;
    bool outOfRange = false;
    for (std::size_t i = 0; i < record.counts.size(); ++i) {
        if (CountAcceptable(record.counts[i]))
            continue;
        outOfRange = true;
        findings.Say(n, base + (long long)(BaseRecordOffset::Counts + 2 * i),
                     Format(Tr("count %s is %s, outside %s to %s"), CountColumnNames()[i],
                            record.counts[i], LowestCount, HighestCount));
    }
    // Counts out of range break the totals as well; one finding for them is enough. Totals
    // other than 6 are what the shell's manual entry stores: a remark.
    if (outOfRange)
        return;
    for (int factor = 0; factor < FactorCount; ++factor)
        if (FactorTotalWrong(record.counts, factor))
            findings.Remark(n, base + (long long)(BaseRecordOffset::Counts + 4 * factor),
                            Format(Tr("the four counts of factor %s add up to %s, not %s"),
                                   FactorNames[factor], FactorTotal(record.counts, factor),
                                   FactorPortraits));
}

// The parts add up: records = live + free slots, a free slot among the live ones counted
// once, as free.
void PutSummary(Output& out, const Findings& findings, int records, int freeSlots,
                int freeAmongLive, long long trailing) {
    out.Put(Format(Tr("records: %s, live: %s, free slots: %s (%s among the live ones), trailing "
                      "bytes: %s; findings: %s, remarks: %s"),
                   records, records - freeSlots, freeSlots, freeAmongLive, trailing, findings.count,
                   findings.remarks));
    out.Put('\n');
}

// Every record of the file: free slots counted, and told where the shell would take them
// for live records; live records checked field by field.
struct Pass {
    Findings& findings;
    int lastLive = -1;
    int freeSlots = 0;
    int freeAmongLive = 0;

    void Take(int n, const uint8_t* bytes) {
        if (IsFreeSlot(BaseRecordView(bytes))) {
            ++freeSlots;
            if (n < lastLive) {
                ++freeAmongLive;
                findings.Say(n, (long long)n * BaseRecordSize,
                             Format(Tr("free slot before the last live record %s; the browser "
                                       "lists it"),
                                    lastLive + 1));
            }
            return;
        }
        LengthFaults faults = CheckLengths(findings, n, bytes);
        const StoredFields record = FieldsOf(bytes);
        CheckSubject(findings, n, record, faults);
        CheckCounts(findings, n, record);
    }
};

void CheckTail(Findings& findings, const OpenedBase& scan, long long& trailing) {
    const long long named = (long long)scan.records * BaseRecordSize;
    const long long beyond = scan.length - named;
    trailing = beyond;
    if (scan.records == MaxBaseRecords && beyond >= BaseRecordSize) {
        const long long records = beyond / BaseRecordSize;
        findings.Say(-1, named,
                     Format(TrN("%s record stands beyond the %s an index can name",
                                "%s records stand beyond the %s an index can name", records),
                            records, MaxBaseRecords));
        trailing = beyond % BaseRecordSize;
    }
    if (trailing > 0)
        findings.Say(-1, scan.length - trailing,
                     Format(TrN("%s trailing byte makes no whole record",
                                "%s trailing bytes make no whole record", trailing),
                            trailing));
}

} // namespace

int CheckBase(const std::string& basePath, Output& out, Output& err) {
    OpenedBase base(basePath);
    if (base.result != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, base.result);
    Findings findings{out};
    Pass pass{findings, base.last};
    IoResult read = ScanBaseRecords(base.file, 0, int16_t(base.records - 1),
                                    [&](int16_t n, BaseRecordSpan bytes) {
                                        pass.Take(n, bytes.data());
                                        return true;
                                    });
    if (read != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, read);
    long long trailing = 0;
    CheckTail(findings, base, trailing);
    PutSummary(out, findings, base.records, pass.freeSlots, pass.freeAmongLive, trailing);
    return FinishOutput(out, err, findings.count > 0 ? ExitFindings : ExitOk);
}
