// tavtool export: every live record as one row of a CSV or TSV table.
#include <string_view>

#include "common/base_record.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"

namespace {

constexpr std::string_view SubjectColumns[] = {"record", "date", "date_iso", "surname",
                                               "sex",    "age",  "info"};
constexpr std::string_view ProfileColumns[] = {"profile_codes", "second_plan_codes",
                                               "valid_totals"};

void PutHeader(Output& out, TableFormat format) {
    const char separator = FieldSeparator(format);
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

void PutRow(Output& out, TableFormat format, int n, const BaseRecord& record) {
    const char separator = FieldSeparator(format);
    out.PutNumber(n);
    out.Put(separator);
    PutCp866Field(out, record.date.View(), format);
    out.Put(separator);
    out.Put(IsoDate(record.date.View()));
    out.Put(separator);
    PutCp866Field(out, record.surname.View(), format);
    out.Put(separator);
    PutCp866Field(out, std::string_view(reinterpret_cast<const char*>(&record.sex), 1), format);
    out.Put(separator);
    out.PutNumber(record.age);
    out.Put(separator);
    PutCp866Field(out, record.info.View(), format);
    for (int16_t count : record.counts) {
        out.Put(separator);
        out.PutNumber(count);
    }
    for (auto sign : {MainSign, SecondPlanSign})
        for (int factor = 0; factor < FactorCount; ++factor) {
            out.Put(separator);
            out.Put(sign(record.counts, factor));
        }
    out.Put(separator);
    out.Put(MainCodeLine(record.counts));
    out.Put(separator);
    out.Put(SecondPlanCodeLine(record.counts));
    out.Put(separator);
    out.Put(TotalsValid(record.counts) ? '1' : '0');
    out.Put(TableLineEnd);
}

} // namespace

int ExportBase(const std::string& basePath, TableFormat format, Output& out, Output& err) {
    BaseImage image;
    if (IoResult result = ReadBaseImage(basePath, image); result != IoOk)
        return SayFileError(err, "cannot read", basePath, result);
    PutHeader(out, format);
    for (int n = 0; n <= image.lastLive; ++n) {
        const uint8_t* bytes = BaseImageRecord(image, n);
        // A free slot among live records is no examination; check reports it.
        if (!IsFreeSlot(BaseRecordView(bytes)))
            PutRow(out, format, n, DecodeBaseRecord(BaseRecordView(bytes)));
    }
    if (IoResult result = out.Flush(); result != IoOk)
        return SayFileError(err, "cannot write", "the output", result);
    return ExitOk;
}
