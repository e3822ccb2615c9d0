// The shell's side of the report, the results screen, the store and the browser: the state
// goes down as arguments and what comes back is applied here.
#include "shell/current_examination.h"

#include "browser/browse_base.h"
#include "documents/print_sheet.h"
#include "screens/build_report.h"
#include "screens/results_screen.h"
#include "shell/exam_state.h"

namespace {

// The store took the examination: it counts as stored, and the database was closed.
void MarkStored() {
    ExamState.ResultsUnsaved = false;
    ExamState.SubjectEntered = false;
    ExamState.ResultsReady = false;
}

// The examination as it is stored: the current record with the working counts.
const BaseRecord& StoredForm() {
    ExamState.Current.counts = ExamState.Counts;
    return ExamState.Current;
}

} // namespace

bool BuildCurrentReport() {
    ChoiceCounts counts = {};
    if (!BuildReport(ExamState.Current, ExamState.ProfessionMode, ExamState.SecondPlan, counts))
        return false;
    ExamState.Counts = counts;
    return true;
}

bool BuildKeptReport() {
    ChoiceCounts counts = {};
    // The counts of the run or the entry that made the results, whatever tav.dat holds now.
    if (!BuildReportOfKept(ExamState.Current, ExamState.ProfessionMode, ExamState.SecondPlan,
                           ExamState.Counts, counts))
        return false;
    ExamState.Counts = counts;
    return true;
}

void ShowCurrentResults() {
    const bool stored = ShowResults(ShellBase, StoredForm(), ExamState.ResultsUnsaved);
    ExamState.DatabaseOpen = BaseIsOpen(ShellBase);
    if (stored)
        MarkStored();
}

bool StoreCurrentExamination() {
    const bool stored = StoreExamination(ShellBase, StoredForm());
    ExamState.DatabaseOpen = BaseIsOpen(ShellBase);
    if (stored)
        MarkStored();
    return stored;
}

bool GiveUpCurrentResults() {
    return GiveUpUnsavedResults(ExamState.ResultsUnsaved);
}

void BrowseStoredExaminations() {
    // "2" of the formula window draws the sheet through the document backend, opened then.
    const BrowseContext context{ExamState.ResultsUnsaved, ExamState.ProfessionMode,
                                ExamState.SecondPlan, PrintSubjectSheet};
    BrowseOutcome outcome = BrowseBase(ShellBase, context);
    ExamState.DatabaseOpen = BaseIsOpen(ShellBase);
    if (!outcome.loaded)
        return;
    ExamState.Current = outcome.examination;
    // Stored already; and a new examination starts with the subject entry again, so that
    // nothing of the loaded record is tested or stored under a new subject's name.
    ExamState.ResultsUnsaved = false;
    ExamState.SubjectEntered = false;
    if (outcome.reported)
        ExamState.Counts = outcome.counts;
}
