// The one way out of a program; posix/ and win32/ start child programs.
#include "platform/program.h"

#include <cstdlib>

#include "platform/machine.h"
#include "platform/tones.h"

ExitRequestHooks ExitRequest;

void HaltProgram(int exitCode) {
    if (Machine.shutdown)
        Machine.shutdown();
    CloseTones();
    std::exit(exitCode);
}
