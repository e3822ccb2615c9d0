// tavmain: the examiner's shell.
#include "platform/backends.h"
#include "platform/program.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "textui/dialogs.h"
#ifdef TAV_DOCUMENTS
#include "documents/print_sheet.h"
#endif

// Installs the screen, tone device and exit handlers, then starts the shell and hands control to
// the menu loop.
int main() {
    InstallTextScreen();
    InstallToneDevice();
    ExitProgramHook = ExitProgram;
    ExitRequest = {.asksFirst = ExitAsksFirst, .leave = ExitProgram};
#ifdef TAV_DOCUMENTS
    InstallSheetPrinting();
#endif
    StartShell();
    // Never returns; menu item 9 leaves through ExitProgram.
    RunMainLoop();
}
