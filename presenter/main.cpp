// mab: the portrait presenter the subject faces.
#include <cstdio>

#include "common/cp866.h"
#include "platform/backends.h"
#include "platform/pcx.h"
#include "platform/program.h"
#include "presenter/presenter.h"

int main() {
    InstallGraphicsWindow();
    InstallToneDevice();
    InitPcxKit();
    PresenterOutcome outcome = RunPortraitTest();
    // The console is a UTF-8 terminal here; the messages are kept in CP866 like every text.
    std::string message = Cp866ToUtf8(PresenterEndMessage(outcome));
    // The exit code carries the outcome; the message is for a person reading the console.
    (void)std::fputs(message.c_str(), stdout);
    (void)std::fflush(stdout);
    HaltProgram(PresenterExitCode(outcome));
}
