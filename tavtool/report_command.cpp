// tavtool report: the report of a choice-count file, by the shell's report writer, on stdout.
#include <cstdio>
#include <string>

#include "common/cp866.h"
#include "common/record_rules.h"
#include "formats/choice_count_file.h"
#include "method/report.h"
#include "method/texts.h"
#include "platform/machine.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/report_document_output.h"
#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

namespace {

// The system's clock through the platform, as the shell reads it, on both systems.
std::string Today() {
    CalendarDate today = SystemDate();
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", today.year % 100, today.month, today.day);
    return date;
}

// One text of the header in CP866; empty when it fits its field, else what is wrong.
std::string TakeText(std::string_view utf8, std::string_view option, std::size_t width,
                     std::string& cp866) {
    if (!Utf8ToCp866Exact(utf8, cp866))
        return Format(Tr("%s has a character outside code page 866"), option);
    if (cp866.size() > width)
        return Format(Tr("%s is longer than %s characters"), option, width);
    return {};
}

// The report's subject from the request; empty when it passes, else what is wrong.
std::string TakeSubject(const ReportRequest& request, BaseRecord& subject) {
    subject = BaseRecord{};
    const std::string date = request.date.empty() ? Today() : request.date;
    StoredDate parsed;
    if (!ParseDateForm(date, parsed))
        return Format(Tr("--date %s is not written YY/MM/DD"), ShownUtf8(date));
    subject.date.Assign(date);
    std::string text;
    if (std::string wrong = TakeText(request.surname, "--surname", SurnameWidth, text);
        !wrong.empty())
        return wrong;
    subject.surname.Assign(text);
    // No sex given leaves the blank of a shell that has no subject yet.
    subject.sex = request.sex.empty() ? NoSubjectSex : SexOf(request.sex);
    if (subject.sex == 0)
        return Tr("--sex must be М or Ж");
    if (request.age < 0 || request.age > HighestStoredAge)
        return Format(Tr("--age must be from 0 to %s"), HighestStoredAge);
    subject.age = uint8_t(request.age);
    if (std::string wrong = TakeText(request.info, "--info", InfoWidth, text); !wrong.empty())
        return wrong;
    subject.info.Assign(text);
    return {};
}

// The report as UTF-8 with the line ends of this system.
std::string Utf8Lines(std::string_view report) {
    std::string text = Cp866ToUtf8(report);
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    return lines;
}

} // namespace

int PrintReport(const ReportRequest& request, Output& out, Output& err) {
    BaseRecord subject;
    if (std::string wrong = CheckReportOutput(request, StandardOutputIsTerminal());
        !wrong.empty()) {
        SayProblem(err, wrong);
        return ExitTrouble;
    }
    if (std::string wrong = TakeSubject(request, subject); !wrong.empty()) {
        SayProblem(err, wrong);
        return ExitTrouble;
    }
    ChoiceCounts counts = {};
    if (IoResult result = ReadChoiceCountFile(counts, request.countsPath); result != IoOk)
        return SayFileError(err, Tr("cannot read"), request.countsPath, result);
    ReportInput input{subject, counts, request.profession, request.secondPlan};
    ReportModel model;
    ReportOutcome outcome = MakeReportModel(input, model);
    bool totalsWrong = false;
    for (int factor = 0; factor < FactorCount; ++factor) {
        if (!outcome.wrongTotals[factor])
            continue;
        totalsWrong = true;
        SayProblem(err,
                   Cp866ToUtf8(std::string(BadFactorTotals) + std::string(FactorNames[factor])));
    }
    if (outcome.failure != ReportFailure::None)
        return SayFileError(err, Tr("cannot read the text base"),
                            ReportBaseName(request.profession), outcome.code);
    const int found = totalsWrong ? ExitFindings : ExitOk;
    if (request.pdf) {
        int put = PutReportDocument(request, model, out, err);
        return put != ExitOk ? put : found;
    }
    const std::string text = ReportText(model);
    out.Put(request.cp866 ? text : Utf8Lines(text));
    return FinishOutput(out, err, found);
}
