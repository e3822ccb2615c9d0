// tavtool series: one subject's examinations in file order, their signs and the formula.
#include <string>
#include <vector>

#include "common/base_record.h"
#include "common/cp866.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "database/subject_series.h"
#include "method/formula.h"
#include "tavtool/base_pass.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

namespace {

using Examination = SeriesExamination;

// The longest code line: eight codes of 6 characters and three gaps of two spaces.
constexpr std::size_t CodeLineWidth = 8 * 6 + 3 * 2;
// Two spaces stay after a sign of four characters such as "+!!!".
constexpr std::size_t SignWidth = 6;

// Counts bytes, which match columns only for ASCII. Text of width bytes or more is written whole
// with no gap after it, and width 0 writes the text alone.
void PutPadded(Output& out, std::string_view text, std::size_t width) {
    out.Put(text);
    for (std::size_t i = text.size(); i < width; ++i)
        out.Put(' ');
}

// The record's index shown counted from 1, as the browser counts.
void PutRecordNumber(Output& out, int record) {
    // Right-aligned in 6 columns with two spaces after: index 41 gives four spaces, "42" and two
    // spaces, 8 columns in all. PutColumnsHeading relies on that sum.
    std::string number = std::to_string(record + 1);
    for (std::size_t i = number.size(); i < 6; ++i)
        out.Put(' ');
    out.Put(number);
    out.Put("  ");
}

// Padded to width characters (not bytes: the headings may be Cyrillic).
void PutHeading(Output& out, const std::string& text, std::size_t width) {
    out.Put(text);
    for (std::size_t i = Utf8Length(text); i < width; ++i)
        out.Put(' ');
}

// The first two columns of both tables. The 8 must equal what PutRecordNumber writes, and the 10
// must equal the padding of the dates, or the headings drift from their columns.
void PutColumnsHeading(Output& out) {
    PutHeading(out, Tr("record"), 8);
    PutHeading(out, Tr("date"), 10);
}

void PutProfiles(Output& out, const std::vector<Examination>& series) {
    PutColumnsHeading(out);
    // 8 * 6 + 3 * 2 is 54, and two more spaces part the rounds, so the second plan starts 56
    // columns after the date column ends. The rows below use the same width.
    PutHeading(out, Tr("main round"), CodeLineWidth + 2);
    out.Put(Tr("second plan"));
    out.Put('\n');
    for (const Examination& exam : series) {
        PutRecordNumber(out, exam.record);
        // The date comes from the file as CP866 and may hold control bytes, so it is converted and
        // then escaped before it is written.
        PutPadded(out, WithoutControls(Cp866ToUtf8(exam.data.date.View())), 10);
        PutPadded(out, MainCodeLine(exam.data.counts), CodeLineWidth + 2);
        out.Put(SecondPlanCodeLine(exam.data.counts));
        out.Put('\n');
    }
}

void PutSigns(Output& out, const std::vector<Examination>& series) {
    PutColumnsHeading(out);
    // The last factor gets width 0, here and in the rows, so no line ends in padding.
    for (int factor = 0; factor < FactorCount; ++factor)
        PutPadded(out, FactorNames[factor], factor + 1 < FactorCount ? SignWidth : 0);
    out.Put('\n');
    // Runs through the series in the same order as PutProfiles, so the n-th row of both tables is
    // the same examination.
    for (const Examination& exam : series) {
        PutRecordNumber(out, exam.record);
        PutPadded(out, WithoutControls(Cp866ToUtf8(exam.data.date.View())), 10);
        for (int factor = 0; factor < FactorCount; ++factor)
            PutPadded(out, MainSign(exam.data.counts, factor),
                      factor + 1 < FactorCount ? SignWidth : 0);
        out.Put('\n');
    }
}

} // namespace

// Everything that can fail in reading is done before the first out.Put, so a bad surname, a read
// error or an empty series leaves out untouched and reports on err only.
int ShowSeries(const std::string& surname, const std::string& basePath, Output& out, Output& err) {
    std::string key;
    // The search key is in the database's own code page, so a surname that has no exact CP866 form
    // is refused before the file is opened.
    if (!Utf8ToCp866Exact(surname, key)) {
        SayProblem(err, Format(Tr("the surname %s has a character outside code page 866"),
                               ShownUtf8(surname)));
        return ExitTrouble;
    }
    OpenedBase base(basePath);
    if (base.result != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, base.result);
    // The formula's group, as the browser's F1 gathers it: every live record whose surname
    // is the key, character for character.
    std::vector<Examination> series;
    // The result is tested only after the counting loop. On a failed read, series and counters are
    // dropped together and no partial formula is shown.
    IoResult read = ReadSubjectSeries(base.file, base.last, key, series);
    FormulaCounters counters;
    for (const Examination& exam : series)
        CountExamination(counters, exam.data.counts);
    if (read != IoOk)
        return SayFileError(err, Tr("cannot read"), basePath, read);
    // A subject without examinations is a finding, kept apart from the trouble codes. Past this
    // point the formula has at least one examination.
    if (series.empty()) {
        SayProblem(err, Format(Tr("no examination of %s in %s"), ShownUtf8(surname), basePath));
        return ExitFindings;
    }
    out.Put(Format(TrN("%s: %s examination", "%s: %s examinations", (long long)series.size()),
                   WithoutControls(surname), series.size()));
    out.Put("\n\n");
    PutProfiles(out, series);
    out.Put('\n');
    PutSigns(out, series);
    out.Put('\n');
    // The counters and the number of examinations come from the same series, so they must change
    // together. The lines arrive in CP866 and are converted one by one.
    for (const std::string& line : FormulaLines(counters, int(series.size()))) {
        out.Put(Cp866ToUtf8(line));
        out.Put('\n');
    }
    return FinishOutput(out, err, ExitOk);
}
