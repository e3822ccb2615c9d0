// Whether standard output is a console, on Windows.
#include <windows.h>

#include "platform/machine.h"

bool StandardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}
