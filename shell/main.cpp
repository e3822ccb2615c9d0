// tavmain: the examiner's shell.
#include "platform/backends.h"
#include "platform/program.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "textui/dialogs.h"
#ifdef TAV_LINKED_DOCUMENT_BACKEND
#include "documents/win32/win32_documents.h"
#endif

int main() {
    InstallTextScreen();
    InstallToneDevice();
#ifdef TAV_LINKED_DOCUMENT_BACKEND
    InstallDocumentBackend(Win32DocumentOps());
#endif
    ExitProgramHook = ExitProgram;
    ExitRequest = {.asksFirst = ExitAsksFirst, .leave = ExitProgram};
    StartShell();
    RunMainLoop();
}
