// tavtool report: the report of a choice-count file, by the shell's report writer, on stdout.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "common/cp866.h"
#include "common/exam_state.h"
#include "formats/choice_count_file.h"
#include "scoring/profile.h"
#include "scoring/report.h"
#include "scoring/texts.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/whole_file.h"

namespace {

// Where the report writer's totals check tells of failing factors: the check is a plain
// function, so it finds its messages here.
struct {
    Output* messages = nullptr;
    bool failed = false;
} totalsWatch;

bool SayBadTotals(const ChoiceCounts& counts) {
    bool failed = false;
    for (int factor = 0; factor < FactorCount; ++factor) {
        if (!FactorTotalWrong(counts, factor))
            continue;
        failed = true;
        SayProblem(*totalsWatch.messages,
                   Cp866ToUtf8(std::string(BadFactorTotals) + std::string(FactorNames[factor])));
    }
    totalsWatch.failed = totalsWatch.failed || failed;
    return failed;
}

std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char date[16];
    return std::string(date, std::strftime(date, sizeof date, "%y/%m/%d", &local));
}

// One text of the header in CP866; empty when it fits its field, else what is wrong.
std::string TakeText(std::string_view utf8, std::string_view option, std::size_t width,
                     std::string& cp866) {
    if (!Utf8ToCp866Exact(utf8, cp866))
        return std::string(option) + " has a character outside code page 866";
    if (cp866.size() > width)
        return std::string(option) + " is longer than " + std::to_string(width) + " characters";
    return {};
}

// The report's subject from the request; empty when it passes, else what is wrong.
std::string TakeSubject(const ReportRequest& request, BaseRecord& subject) {
    subject = BaseRecord{};
    const std::string date = request.date.empty() ? Today() : request.date;
    StoredDate parsed;
    if (!ParseStoredDate(date, parsed))
        return "--date \"" + date + "\" is not a day written YY/MM/DD";
    subject.date.Assign(date);
    std::string text;
    if (std::string wrong = TakeText(request.surname, "--surname", 20, text); !wrong.empty())
        return wrong;
    subject.surname.Assign(text);
    // No sex given leaves the blank of a shell that has no subject yet.
    subject.sex = request.sex.empty() ? uint8_t(' ') : SexOf(request.sex);
    if (subject.sex == 0)
        return "--sex must be М or Ж";
    if (request.age < 0 || request.age > 255)
        return "--age must be from 0 to 255";
    subject.age = uint8_t(request.age);
    if (std::string wrong = TakeText(request.info, "--info", 80, text); !wrong.empty())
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

// A file of our own for the report, away from the directory's "tav.RAB".
struct TemporaryReport {
    std::string path;
    TemporaryReport() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavtool-XXXXXX").string();
        int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path = pattern;
        }
    }
    ~TemporaryReport() {
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

} // namespace

int PrintReport(const ReportRequest& request, Output& out, Output& err) {
    BaseRecord subject;
    if (std::string wrong = TakeSubject(request, subject); !wrong.empty()) {
        SayProblem(err, wrong);
        return ExitTrouble;
    }
    ChoiceCounts counts = {};
    if (IoResult result = ReadChoiceCountFile(counts, request.countsPath); result != IoOk)
        return SayFileError(err, "cannot read", request.countsPath, result);
    ExamState.Current = subject;
    ExamState.ProfessionMode = request.profession;
    ExamState.SecondPlan = request.secondPlan;
    TemporaryReport report;
    if (report.path.empty())
        return SayFileError(err, "cannot create", "a temporary file", errno);
    totalsWatch = {&err, false};
    ReportOutcome outcome = WriteReportFile(counts, report.path, SayBadTotals);
    const char* baseName = request.profession ? ProfessionBaseName : PsychoanalysisBaseName;
    switch (outcome.failure) {
    case ReportFailure::None:
        break;
    case ReportFailure::TextBaseOpen:
    case ReportFailure::TextBaseRead:
        return SayFileError(err, "cannot read the text base", baseName, outcome.code);
    case ReportFailure::ReportWrite:
        return SayFileError(err, "cannot write", report.path, outcome.code);
    }
    std::string bytes;
    if (IoResult result = ReadWholeFile(report.path, bytes); result != IoOk)
        return SayFileError(err, "cannot read", report.path, result);
    out.Put(request.cp866 ? bytes : Utf8Lines(bytes));
    return FinishOutput(out, err, totalsWatch.failed ? ExitFindings : ExitOk);
}
