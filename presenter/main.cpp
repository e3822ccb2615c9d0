// mab: the portrait presenter the subject faces.
#include <cstdio>

#include "common/cp866.h"
#include "platform/pcx.h"
#include "platform/program.h"
#include "platform/sdl/sdl_backend.h"
#include "presenter/presenter.h"

int main() {
    InstallSdlBackend();
    InitPcxKit();
    PresenterOutcome outcome = RunPortraitTest();
    // The console is a UTF-8 terminal here; the messages are kept in CP866 like every text.
    std::string message = Cp866ToUtf8(PresenterEndMessage(outcome));
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);
    HaltProgram(PresenterExitCode(outcome));
}
