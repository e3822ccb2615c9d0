// Whether standard output is a terminal, on POSIX.
#include <unistd.h>

#include "platform/machine.h"

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) != 0;
}
