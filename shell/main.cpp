// tavmain: the examiner's shell.
#include "platform/program.h"
#include "platform/terminal/terminal.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "textui/dialogs.h"

int main() {
    InstallTerminal();
    ExitProgramHook = ExitProgram;
    ExitRequest = {.asksFirst = ExitAsksFirst, .leave = ExitProgram};
    StartShell();
    RunMainLoop();
}
