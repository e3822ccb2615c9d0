// tavtool export: every live record as one row of a CSV or TSV table.
#include <charconv>
#include <cstring>
#include <string_view>

#include "common/base_record.h"
#include "common/factor_totals.h"
#include "database/base_file.h"
#include "database/base_image.h"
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

// More than a row takes: its texts as UTF-8 (or escaped), quoted and marked, 32 counts,
// 16 signs, two code lines, and the bytes that whole-field copies touch behind the end.
constexpr std::size_t RowRoom = 1024;

char* PutText(char* at, std::string_view text) {
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

char* PutNumber(char* at, int value) {
    if (value >= 0 && value <= 9) {
        *at = char('0' + value);
        return at + 1;
    }
    return std::to_chars(at, at + 12, value).ptr;
}

// Copies the whole fixed field: the row's room leaves space behind its end.
char* PutFixed(char* at, const FixedText& text) {
    std::memcpy(at, text.text, sizeof text.text);
    return at + text.size;
}

bool Tabled(int liked, int disliked) {
    return liked >= 0 && liked < TabledCounts && disliked >= 0 && disliked < TabledCounts;
}

struct Plan {
    int liked[FactorCount];
    int disliked[FactorCount];
};

Plan PlanOf(const ChoiceCounts& counts, bool secondPlan) {
    Plan plan;
    for (int f = 0; f < FactorCount; ++f) {
        plan.liked[f] = counts[LikedIndex(f)];
        plan.disliked[f] = counts[DislikedIndex(f)];
        if (secondPlan) {
            plan.liked[f] += counts[ComparativeLikedIndex(f)];
            plan.disliked[f] += counts[ComparativeDislikedIndex(f)];
        }
    }
    return plan;
}

char* PutSigns(char* at, const Plan& plan, char separator) {
    const SignTexts& signs = SignTextTable();
    for (int f = 0; f < FactorCount; ++f) {
        *at++ = separator;
        const int liked = plan.liked[f], disliked = plan.disliked[f];
        at = Tabled(liked, disliked) ? PutFixed(at, signs[liked][disliked])
                                     : PutText(at, LookUpSign(liked, disliked));
    }
    return at;
}

char* PutCodeLine(char* at, const Plan& plan) {
    const CodeTexts& codes = CodeTextTable();
    std::string spare;
    for (int f = 0; f < FactorCount; ++f) {
        if (f > 0 && f % 2 == 0)
            at = PutText(at, "  ");
        const int liked = plan.liked[f], disliked = plan.disliked[f];
        at = Tabled(liked, disliked) ? PutFixed(at, codes[f][liked][disliked])
                                     : PutText(at, ProfileCodeText(f, liked, disliked, spare));
    }
    return at;
}

// One row from the stored bytes of a live record; its number counted from 1, as the
// browser counts.
void PutRow(Output& out, const TableOptions& format, int n, const uint8_t* bytes) {
    const char separator = format.separator;
    const StoredFields record = FieldsOf(bytes);
    char* at = out.Room(RowRoom);
    at = std::to_chars(at, at + 12, n + 1).ptr;
    *at++ = separator;
    at = PutCp866FieldAt(at, record.date, format);
    *at++ = separator;
    at = PutIsoDate(at, record.date);
    *at++ = separator;
    at = PutCp866FieldAt(at, record.surname, format);
    *at++ = separator;
    at = PutCp866FieldAt(at, std::string_view(reinterpret_cast<const char*>(&record.sex), 1),
                         format);
    *at++ = separator;
    at = PutNumber(at, record.age);
    *at++ = separator;
    at = PutCp866FieldAt(at, record.info, format);
    for (int16_t count : record.counts) {
        *at++ = separator;
        at = PutNumber(at, count);
    }
    const Plan main = PlanOf(record.counts, false), secondPlan = PlanOf(record.counts, true);
    at = PutSigns(at, main, separator);
    at = PutSigns(at, secondPlan, separator);
    *at++ = separator;
    at = PutCodeLine(at, main);
    *at++ = separator;
    at = PutCodeLine(at, secondPlan);
    *at++ = separator;
    *at++ = TotalsValid(record.counts) ? '1' : '0';
    out.Advance(PutText(at, TableLineEnd));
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
