// tavtool series --analysis: the series measures of one subject, as text or JSON.
#include <string>
#include <vector>

#include "common/cp866.h"
#include "database/base_file.h"
#include "database/base_image.h"
#include "database/subject_series.h"
#include "method/series_analysis.h"
#include "method/series_analysis_text.h"
#include "tavtool/base_pass.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tavtool/messages.h"
#include "tavtool/record_text.h"
#include "tavtool/series_analysis_json.h"
#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

// The surname is turned into CP866 once and that key drives the scan. Matching records are
// gathered into one analysis, which must be finished before either form of output reads it.
int ShowSeriesAnalysis(const SeriesRequest& request, Output& out, Output& err) {
    std::string key;
    if (!Utf8ToCp866Exact(request.surname, key)) {
        SayProblem(err, Format(Tr("the surname %s has a character outside code page 866"),
                               ShownUtf8(request.surname)));
        return ExitTrouble;
    }
    OpenedBase base(request.basePath);
    if (base.result != IoOk)
        return SayFileError(err, Tr("cannot read"), request.basePath, base.result);
    // The formula's group, taken straight from the stored bytes.
    SeriesAnalysis analysis = BeginSeriesAnalysis(request.last, std::size_t(base.last + 1));
    IoResult read =
        ScanSubjectSeries(base.file, base.last, key, [&](int16_t n, BaseRecordSpan bytes) {
            AddStoredToSeriesAnalysis(analysis, n, bytes);
        });
    // Records that matched but were left out count as found, so the user hears why they were
    // dropped and not that the subject is absent.
    const bool found = !analysis.examinations.empty() || !analysis.leftOut.empty();
    // A failed read is reported before found is looked at: a scan that broke off proves nothing
    // about absence, and its partial measures are not shown.
    if (read != IoOk)
        return SayFileError(err, Tr("cannot read"), request.basePath, read);
    if (!found) {
        SayProblem(err, Format(Tr("no examination of %s in %s"), ShownUtf8(request.surname),
                               request.basePath));
        return ExitFindings;
    }
    FinishSeriesAnalysis(analysis);
    // Success needs at least one examination measured and none left out. With five measured and
    // one left out the analysis is still printed, but the exit code is ExitFindings.
    const int code =
        analysis.leftOut.empty() && !analysis.examinations.empty() ? ExitOk : ExitFindings;
    if (request.json) {
        // The object's keys are fixed: what was left out, and why, goes to standard error.
        for (const LeftOutRecord& left : analysis.leftOut)
            SayProblem(err, "запись " + std::to_string(left.record + 1) +
                                " не учтена: " + LeftOutText(left));
        for (const SeriesWarning& warning : analysis.warnings)
            SayProblem(err, WarningText(warning));
        // The key goes back to UTF-8 because JSON needs it. Control codes are dropped here, ahead
        // of the escaping that Quoted does.
        out.Put(SeriesAnalysisJson(analysis, WithoutControls(Cp866ToUtf8(key))));
        return FinishOutput(out, err, code);
    }
    for (const std::string& line :
         SeriesAnalysisLines(analysis, {.surname = key, .last = request.last})) {
        // The line end is put separately, so removing control codes cannot touch it.
        out.Put(WithoutControls(line));
        out.Put('\n');
    }
    return FinishOutput(out, err, code);
}
