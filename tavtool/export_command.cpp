// tavtool export: every live record as one row of a CSV or TSV table.
#include <string>
#include <string_view>

#include "common/base_record.h"
#include "common/factor_totals.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "method/profile.h"
#include "method/sign_table.h"
#include "tavtool/base_pass.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/translation.h"

namespace {

constexpr std::string_view SubjectColumns[] = {"record", "date", "date_iso", "surname",
                                               "sex",    "age",  "info"};
constexpr std::string_view ProfileColumns[] = {"profile_codes", "second_plan_codes",
                                               "valid_totals"};

void PutHeader(Output& out, const TableOptions& options) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (options.byteOrderMark)
        out.Put(ByteOrderMark);
    const char separator = options.separator;
    bool first = true;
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
    std::string row = std::to_string(n + 1);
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
    textField(std::string_view(reinterpret_cast<const char*>(&record.sex), 1));
    field(std::to_string(record.age));
    textField(record.info);
    for (int16_t count : record.counts)
        field(std::to_string(count));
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

} // namespace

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
    if (read != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, read);
    // Records past the last an index can name are none of the shell's: said, not dropped
    // in silence.
    const long long beyond = base.length / BaseRecordSize - base.records;
    if (beyond > 0) {
        // The rows first, then the message; an output error is told by FinishOutput.
        out.Drain();
        SayProblem(err, Format(TrN("%s: %s record beyond the %s an index can name is not "
                                   "exported",
                                   "%s: %s records beyond the %s an index can name are not "
                                   "exported",
                                   beyond),
                               basePath, beyond, MaxBaseRecords));
        return FinishOutput(out, err, ExitFindings);
    }
    return FinishOutput(out, err, ExitOk);
}
