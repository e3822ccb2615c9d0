// tavtool series: one subject's examinations in file order, their signs and the formula.
#include <string>
#include <vector>

#include "browser/formula.h"
#include "common/base_record.h"
#include "common/cp866.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "tavtool/base_pass.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"

namespace {

struct Examination {
    int record = 0;
    BaseRecord data;
};

// The longest code line: eight codes of 6 characters and three gaps of two spaces.
constexpr std::size_t CodeLineWidth = 8 * 6 + 3 * 2;
constexpr std::size_t SignWidth = 6;

void PutPadded(Output& out, std::string_view text, std::size_t width) {
    out.Put(text);
    for (std::size_t i = text.size(); i < width; ++i)
        out.Put(' ');
}

void PutRecordNumber(Output& out, int record) {
    std::string number = std::to_string(record);
    for (std::size_t i = number.size(); i < 6; ++i)
        out.Put(' ');
    out.Put(number);
    out.Put("  ");
}

void PutProfiles(Output& out, const std::vector<Examination>& series) {
    out.Put("record  date      ");
    PutPadded(out, "main round", CodeLineWidth + 2);
    out.Put("second plan\n");
    for (const Examination& exam : series) {
        PutRecordNumber(out, exam.record);
        PutPadded(out, Cp866ToUtf8(exam.data.date.View()), 10);
        PutPadded(out, MainCodeLine(exam.data.counts), CodeLineWidth + 2);
        out.Put(SecondPlanCodeLine(exam.data.counts));
        out.Put('\n');
    }
}

void PutSigns(Output& out, const std::vector<Examination>& series) {
    out.Put("record  date      ");
    for (int factor = 0; factor < FactorCount; ++factor)
        PutPadded(out, FactorNames[factor], factor + 1 < FactorCount ? SignWidth : 0);
    out.Put('\n');
    for (const Examination& exam : series) {
        PutRecordNumber(out, exam.record);
        PutPadded(out, Cp866ToUtf8(exam.data.date.View()), 10);
        for (int factor = 0; factor < FactorCount; ++factor)
            PutPadded(out, MainSign(exam.data.counts, factor),
                      factor + 1 < FactorCount ? SignWidth : 0);
        out.Put('\n');
    }
}

} // namespace

int ShowSeries(const std::string& surname, const std::string& basePath, Output& out, Output& err) {
    std::string key;
    if (!Utf8ToCp866Exact(surname, key)) {
        SayProblem(err, "the surname has a character outside code page 866");
        return ExitTrouble;
    }
    OpenedBase base(basePath);
    if (base.result != IoOk)
        return SayFileError(err, "cannot read", basePath, base.result);
    // The formula's group, as the browser's F1 gathers it: every live record whose surname
    // is the key, character for character.
    std::vector<Examination> series;
    FormulaCounters counters;
    IoResult read = ScanBaseRecords(0, base.last, [&](int16_t n, BaseRecordSpan bytes) {
        BaseRecord record = DecodeBaseRecord(bytes);
        if (record.surname.View() == key) {
            CountExamination(counters, record.counts);
            series.push_back({n, record});
        }
        return true;
    });
    if (read != IoOk)
        return SayFileError(err, "cannot read", basePath, read);
    if (series.empty()) {
        SayProblem(err, "no examination of \"" + surname + "\" in " + basePath);
        return ExitFindings;
    }
    out.Put(surname);
    out.Put(": ");
    out.PutNumber((long long)series.size());
    out.Put(series.size() == 1 ? " examination\n\n" : " examinations\n\n");
    PutProfiles(out, series);
    out.Put('\n');
    PutSigns(out, series);
    out.Put('\n');
    for (const std::string& line : FormulaLines(counters, int(series.size()))) {
        out.Put(Cp866ToUtf8(line));
        out.Put('\n');
    }
    return FinishOutput(out, err, ExitOk);
}
