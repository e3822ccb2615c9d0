// tavmain: the examiner's shell.
#include <cstdio>
#include <string>

#include "platform/backends.h"
#include "platform/program.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "shell/working_folder.h"
#include "textui/dialogs.h"
#ifdef TAV_LINKED_DOCUMENT_BACKEND
#include "documents/win32/win32_documents.h"
#endif

namespace {
constexpr int UsageExitCode = 2;
}

int main(int argc, char** argv) {
    std::string base, problem;
    // Checked before the text screen is installed, so the problem goes to stderr as plain text.
    if (!ReadStartOptions(argc, argv, base, problem)) {
        [[maybe_unused]] int written = std::fputs(problem.c_str(), stderr);
        return UsageExitCode;
    }
    InstallTextScreen();
    InstallToneDevice();
#ifdef TAV_LINKED_DOCUMENT_BACKEND
    InstallDocumentBackend(Win32DocumentOps());
#endif
    // Set before the shell starts; ExitProgram can return, since Esc at its question about unsaved
    // results cancels the exit.
    ExitProgramHook = ExitProgram;
    ExitRequest = {.asksFirst = ExitAsksFirst, .leave = ExitProgram};
    ClaimWorkingFolder();
    ChooseBase(base);
    StartShell();
    // Loops without end; the menu's exit item leaves through HaltProgram inside ExitProgram.
    RunMainLoop();
}
