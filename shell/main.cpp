// tavmain: the examiner's shell.
#include "platform/backends.h"
#include "platform/program.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "textui/dialogs.h"

int main() {
    InstallTextScreen();
    InstallToneDevice();
    ExitProgramHook = ExitProgram;
    ExitRequest = {.asksFirst = ExitAsksFirst, .leave = ExitProgram};
    StartShell();
    RunMainLoop();
}
