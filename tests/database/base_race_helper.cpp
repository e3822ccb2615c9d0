// One program of the race on a shared database: stores examinations of its own through the
// results screen's store and deletes some of them through the browser's deletion, as many
// times as asked, and says on standard output what it was told was done.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "database/base_file.h"
#include "platform/headless/headless.h"
#include "screens/results_screen.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"

namespace {

// Every message box is answered at once: the headless screen waits for no one.
void AnswerEverything() {
    for (int i = 0; i < 8; ++i)
        HeadlessType(" ");
}

std::string InfoOf(const char* name, int i) {
    return std::string(name) + " " + std::to_string(i);
}

// The index of the live record whose information is info, -1 when there is none.
int FindRecord(const std::string& info, BaseRecordBytes& bytes) {
    int16_t last = -1;
    if (LastLiveIndex(ShellBase, last) != IoOk)
        return -1;
    int found = -1;
    [[maybe_unused]] IoResult scanned =
        ScanBaseRecords(ShellBase, 0, last, [&](int16_t n, BaseRecordSpan stored) {
            if (DecodeBaseRecord(stored).info.View() != info)
                return true;
            std::copy(stored.begin(), stored.end(), bytes.begin());
            found = n;
            return false;
        });
    return found;
}

// Deletes the record with the information, as the browser does, until it is told done.
bool DeleteOwn(const std::string& info) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (OpenBaseFile(ShellBase, BaseCreation::Never) != IoOk)
            return false;
        BaseRecordBytes shown = {};
        const int n = FindRecord(info, shown);
        if (n < 0)
            return false;
        ChangeOutcome outcome = DeleteShownRecord(ShellBase, int16_t(n), shown);
        if (outcome.result == ChangeResult::Done || outcome.result == ChangeResult::DoneDespite)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    std::filesystem::current_path(argv[1]);
    const char* name = argv[2];
    const int count = int(std::strtol(argv[3], nullptr, 10));
    InstallHeadless();
    for (int i = 0; i < count; ++i) {
        ExamState.Current = BaseRecord{};
        ExamState.Current.date.Assign("94/03/11");
        ExamState.Current.surname.Assign("RACE");
        ExamState.Current.info.Assign(InfoOf(name, i));
        ExamState.Counts.fill(1);
        ExamState.ResultsUnsaved = ExamState.SubjectEntered = ExamState.ResultsReady = true;
        // Tried again, as the examiner would, until the shell says it is stored.
        for (int attempt = 0; attempt < 200 && ExamState.ResultsUnsaved; ++attempt) {
            AnswerEverything();
            if (StoreCurrentExamination())
                std::printf("stored %s\n", InfoOf(name, i).c_str());
            else // the headless clock waits no real time: the other program gets it here
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (i % 4 == 3 && DeleteOwn(InfoOf(name, i - 2)))
            std::printf("deleted %s\n", InfoOf(name, i - 2).c_str());
        std::fflush(stdout);
    }
    [[maybe_unused]] IoResult closed = CloseBaseFile(ShellBase);
    return 0;
}
