// Every writing action with its Nth file operation failed, for every N until the action
// completes untouched: each failure is told with its code, and every file the action writes
// is left byte for byte as it was before or as it is after a clean run, never in between.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/cp866.h"
#include "database/base_file.h"
#include "formats/choice_count_file.h"
#include "method/report.h"
#include "platform/file_faults.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_graphics.h"
#include "platform/keyboard.h"
#include "presenter/presenter.h"
#include "screens/base_dialogs.h"
#include "screens/results_screen.h"
#include "screens/show_formula.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"
#include "shell/manual_entry.h"
#include "tests/common/test_files.h"
#include "tests/presenter/portrait_fixture.h"
#include "tests/screens/message_capture.h"
#include "tests/support/base_fixture.h"

namespace {

using namespace base_fixture;
namespace fs = std::filesystem;

// The files an action may write, each as its bytes or absent.
using Snapshot = std::map<std::string, std::optional<std::string>>;

Snapshot Take(const std::vector<std::string>& names) {
    Snapshot snapshot;
    for (const std::string& name : names)
        snapshot[name] = fs::exists(name) ? std::optional(ReadFile(name)) : std::nullopt;
    return snapshot;
}

struct Outcome {
    bool succeeded = false;
    // The code the action handed back, or the one its message showed.
    std::string told;
    // The presenter's message for a portrait it could not show carries no code.
    bool toldWithoutCode = false;
};

struct Action {
    const char* name;
    std::vector<std::string> files;
    void (*prepare)();
    Outcome (*run)();
    // Further states a stopped run may leave besides before and after (the presenter's
    // rounds), as the bytes of each file.
    std::vector<Snapshot> (*stopStates)(const Snapshot& after) = nullptr;
};

std::string Shown(const MessageCapture& capture) {
    std::string all;
    for (const std::string& message : capture.messages)
        all += message + "\n";
    return all;
}

// Three live records and two free slots behind them: a store fills a free slot.
void PrepareBase() {
    WriteFile(BaseFileName, BaseImage(3, 2));
    PrepareExamination();
}

// Every record live: a store adds one at the end.
void PrepareFullBase() {
    WriteFile(BaseFileName, BaseImage(4, 0, 30));
    PrepareExamination();
}

// A record added at 23 lies across a page edge: the store replaces the whole file.
void PrepareBaseToAPageEdge() {
    WriteFile(BaseFileName, BaseImage(23, 0));
    PrepareExamination();
}

Outcome Store() {
    MessageCapture capture;
    HeadlessType(" ");
    Outcome outcome;
    outcome.succeeded = StoreCurrentExamination();
    // The flags tell the truth: stored exactly when the examination is no longer unsaved.
    EXPECT_EQ(outcome.succeeded, !ExamState.ResultsUnsaved);
    EXPECT_EQ(outcome.succeeded, !ExamState.SubjectEntered);
    EXPECT_FALSE(ExamState.DatabaseOpen);
    outcome.told = Shown(capture);
    return outcome;
}

// The browser's part of a deletion and of an edit: the file opened, the operation, its code.
Outcome WithOpenBase(IoResult (*operation)()) {
    MessageCapture capture;
    HeadlessType(" ");
    Outcome outcome;
    if (IoResult opened = OpenBaseFile(ShellBase, BaseCreation::WhenMissing); opened != IoOk) {
        ShowBaseError(opened);
        outcome.told = Shown(capture);
        return outcome;
    }
    IoResult result = operation();
    outcome.succeeded = result == IoOk;
    if (IoResult closed = CloseBaseFile(ShellBase); closed != IoOk)
        ShowBaseError(closed);
    outcome.told = Shown(capture) + "КОД " + std::to_string(IoCode(result));
    return outcome;
}

Outcome Delete() {
    // Record 1 as the browser showed it.
    return WithOpenBase([] {
        return base_changes::CodeOfChange(
            DeleteShownRecord(ShellBase, 1, EncodeBaseRecord(LiveRecord(1))));
    });
}

Outcome EditInfo() {
    return WithOpenBase([] {
        return base_changes::CodeOfChange(
            RewriteShownInfo(ShellBase, 2, EncodeBaseRecord(LiveRecord(2)), "новая строка"_cp));
    });
}

void PrepareCounts() {
    WriteFile(ChoiceCountFileName, std::string(64, '\x01'));
}

Outcome EnterCounts() {
    MessageCapture capture;
    // 3 liked of h, 2 disliked of s, then End; a failure's message waits for a key, and the
    // grid it leads back to is left with Esc.
    HeadlessType("3" + ExtendedKey(ScanCode::Right) + ExtendedKey(ScanCode::Down) + "2" +
                 ExtendedKey(ScanCode::End));
    HeadlessType(" ");
    HeadlessType("\x1b");
    Outcome outcome;
    outcome.succeeded = EnterCountsManually();
    outcome.told = Shown(capture);
    return outcome;
}

void PrepareReport() {
    ExamState = ExamStateRecord{};
    ExamState.Current = LiveRecord(5);
    ExamState.ProfessionMode = true;
    ChoiceCounts counts = {};
    counts[0] = 4;
    counts[15] = 5;
    ASSERT_EQ(WriteChoiceCountFile(counts), IoOk);
    WriteFile("tav1.txt", "*00.\r\nnothing\r\n*h+.\r\nh text\r\n&h always\r\n*m-.\r\nm text\r\n");
    WriteFile("tav.RAB", "the report of the examination before\r\n");
}

Outcome Report() {
    MessageCapture capture;
    HeadlessType(" ");
    Outcome outcome;
    outcome.succeeded = BuildCurrentReport();
    outcome.told = Shown(capture);
    return outcome;
}

void PrepareFormula() {
    WriteFile("tav.frm", "the formula of an earlier subject\r\n");
}

Outcome Formula() {
    IoResult result = WriteFormulaFile({"   line one", "", "  line three"});
    return {result == IoOk, "КОД " + std::to_string(IoCode(result))};
}

// From the first portrait: liked, disliked, liked, disliked along the row, then End.
const std::string FirstFourMarked =
    " " + ExtendedKey(ScanCode::Right) + "  " + ExtendedKey(ScanCode::Right) + " " +
    ExtendedKey(ScanCode::Right) + "  " + ExtendedKey(ScanCode::End);

void PreparePresenter() {
    InstallHeadlessGraphics();
    ASSERT_EQ(WriteFixturePortraits(), 0);
    for (int series = 0; series < 12; ++series)
        HeadlessType(FirstFourMarked);
}

Outcome Present() {
    PresenterOutcome outcome = RunPortraitTest();
    return {outcome.end == PresenterEnd::Finished, PresenterEndMessage(outcome),
            outcome.end == PresenterEnd::MissingPortrait};
}

// A run stopped in the main round leaves an empty file, in the comparative round the main
// round's 32 bytes.
std::vector<Snapshot> PresenterStops(const Snapshot& after) {
    const std::string whole = after.at(ChoiceCountFileName).value_or("");
    return {{{ChoiceCountFileName, ""}}, {{ChoiceCountFileName, whole.substr(0, 32)}}};
}

const Action Actions[] = {
    {"store into a free slot", {BaseFileName}, PrepareBase, Store},
    {"store at the end", {BaseFileName}, PrepareFullBase, Store},
    {"store across a page edge", {BaseFileName}, PrepareBaseToAPageEdge, Store},
    {"delete", {BaseFileName}, PrepareBase, Delete},
    {"edit of the information line", {BaseFileName}, PrepareBase, EditInfo},
    {"manual entry", {ChoiceCountFileName}, PrepareCounts, EnterCounts},
    {"report", {"tav.RAB"}, PrepareReport, Report},
    {"formula", {"tav.frm"}, PrepareFormula, Formula},
    {"the presenter's two bursts",
     {ChoiceCountFileName},
     PreparePresenter,
     Present,
     PresenterStops},
};

void Fresh(const Action& action) {
    InstallHeadless();
    for (const auto& entry : fs::directory_iterator("."))
        fs::remove_all(entry.path());
    action.prepare();
}

// Nothing is left beside the files: no new content that was never renamed into place.
bool NoFileBeside() {
    return LeftoverTemporaryFiles().empty();
}

using FaultSweepTest = BaseFileTest;

TEST_F(FaultSweepTest, EveryFileOperationFailedInTurnLeavesFilesAsBeforeOrAfterAndIsTold) {
    for (const Action& action : Actions) {
        SCOPED_TRACE(action.name);
        Fresh(action);
        const Snapshot before = Take(action.files);
        ASSERT_TRUE(action.run().succeeded);
        const Snapshot after = Take(action.files);
        ASSERT_NE(before, after);
        const std::vector<Snapshot> stops =
            action.stopStates ? action.stopStates(after) : std::vector<Snapshot>{};

        int injected = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE("operation " + std::to_string(n));
            // Both the disk that fails and the disk that is full, in turn.
            const IoResult code = n % 2 == 1 ? IoResult{EIO} : IoResult{ENOSPC};
            Fresh(action);
            ASSERT_EQ(Take(action.files), before);
            InjectFileFault(n, code);
            Outcome outcome = action.run();
            const bool taken = FileFaultTaken();
            InjectFileFault(0, IoOk);
            const Snapshot left = Take(action.files);
            EXPECT_TRUE(NoFileBeside());
            if (!taken) {
                EXPECT_TRUE(outcome.succeeded);
                EXPECT_EQ(left, after);
                break;
            }
            ++injected;
            const bool stopped = std::find(stops.begin(), stops.end(), left) != stops.end();
            EXPECT_TRUE(left == before || left == after || stopped);
            EXPECT_FALSE(outcome.told.empty());
            EXPECT_TRUE(outcome.told.find(std::to_string(IoCode(code))) != std::string::npos ||
                        outcome.toldWithoutCode)
                << "told: " << outcome.told;
            // Success is claimed only with the new content in place, failure only without it.
            if (outcome.succeeded) {
                EXPECT_EQ(left, after);
            } else if (left == after) {
                EXPECT_FALSE(action.files[0] == BaseFileName && action.run == Store)
                    << "a store in the file is reported stored";
            }
            ASSERT_LT(n, 2000) << "the action never completes";
        }
        std::printf("[ sweep    ] %s: %d faults injected, each told, files as before or after\n",
                    action.name, injected);
        EXPECT_GT(injected, 0);
    }
}

} // namespace
