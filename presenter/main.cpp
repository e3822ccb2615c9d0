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
    // The exit code carries the outcome; the message is for a person reading the console,
    // and the portrait not shown is named on the error output.
    if (std::string message = PresenterEndMessage(outcome); !message.empty())
        (void)std::fputs((Cp866ToUtf8(message) + "\n").c_str(), stdout);
    if (std::string detail = PortraitDetail(outcome); !detail.empty())
        (void)std::fputs((Cp866ToUtf8(detail) + "\n").c_str(), stderr);
    (void)std::fflush(stdout);
    (void)std::fflush(stderr);
    HaltProgram(PresenterExitCode(outcome));
}
