// tavmain: the examiner's shell.
#include "platform/terminal/terminal.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "textui/dialogs.h"

int main() {
    InstallTerminal();
    ExitProgramHook = ExitProgram;
    StartShell();
    RunMainLoop();
}
