// Running the presenter: the old counts cleared away, the screen saved, mab run and waited
// for, the screen restored.
#include "shell/run_presenter.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/choice_count_file.h"
#include "platform/program.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

inline constexpr const char* PresenterPath = "./mab";

// A presenter that stops before it creates "tav.dat" must not leave an earlier
// examination's counts to be reported under this subject's name.
void DiscardOldCounts() {
    if (std::remove(ChoiceCountFileName) == 0 || errno == ENOENT)
        return;
    // Not removable (a read-only folder): empty it instead, so no old count survives.
    if (std::FILE* file = std::fopen(ChoiceCountFileName, "wb"))
        std::fclose(file);
}

} // namespace

void RunPresenter() {
    DiscardOldCounts();
    SaveScreen();
    int error = RunChildProgram(PresenterPath);
    RestoreScreen();
    if (error != 0)
        Alarm(std::string(PresenterStartFailure) + std::to_string(error));
}
