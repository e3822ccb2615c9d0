// The database operation a kill test interrupts: run in its own process in the given folder,
// it says "go" on standard output right before the operation, then "done" and the number of
// file operations it took, and exits 0. With KILL_AT above 0 that file operation of the
// store or deletion kills the process instead.
//
// Usage: base_kill_helper FOLDER store|delete KILL_AT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "database/base_file.h"
#include "platform/file_faults.h"
#include "platform/headless/headless.h"
#include "screens/results_screen.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"
#include "tests/support/base_changes.h"

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    std::filesystem::current_path(argv[1]);
    InstallHeadless();
    ExamState.Current.date.Assign("94/03/11");
    ExamState.Current.surname.Assign("KILLED A B");
    ExamState.Counts.fill(2);
    ExamState.ResultsUnsaved = ExamState.SubjectEntered = ExamState.ResultsReady = true;
    const bool store = std::strcmp(argv[2], "store") == 0;
    if (!store && OpenBaseFile(ShellBase, BaseCreation::WhenMissing) != IoOk)
        return 1;
    int16_t last = 0;
    if (!store && LastLiveIndex(ShellBase, last) != IoOk)
        return 1;
    if (::write(STDOUT_FILENO, "go", 2) != 2)
        return 1;
    // The row the examiner saw, read before the kill is armed.
    const BaseRecordBytes shown =
        store ? BaseRecordBytes{} : base_changes::ShownBytes(ShellBase, 0);
    InjectFileFault(0, IoOk);
    KillAtFileOperation(int(std::strtol(argv[3], nullptr, 10)));
    bool done = false;
    if (store) {
        done = StoreCurrentExamination();
    } else {
        done = DeleteShownRecord(ShellBase, 0, shown).result == ChangeResult::Done;
        [[maybe_unused]] IoResult closed = CloseBaseFile(ShellBase);
    }
    char said[32];
    int length = std::snprintf(said, sizeof said, "done %d", FileOperationsCounted());
    if (::write(STDOUT_FILENO, said, std::size_t(length)) != length)
        return 1;
    return done ? 0 : 1;
}
