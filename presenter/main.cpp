// mab: the portrait presenter the subject faces, on the screen or, with --tablet, in the
// browser of a tablet.
#include <cstdio>
#include <string_view>

#include "common/cp866.h"
#include "platform/backends.h"
#include "platform/pcx.h"
#include "platform/program.h"
#include "presenter/presenter.h"
#ifdef TAV_TABLET
#include "presenter/tablet_server.h"
#endif

namespace {

#ifdef TAV_TABLET
// "--tablet [--listen ADDRESS:PORT]"; false on anything else. Without --listen, the first
// network address and any free port.
bool ReadTabletArguments(int argc, char** argv, TabletListen& listen) {
    listen.address.clear();
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--listen" || i + 1 >= argc ||
            !ParseTabletListen(argv[i + 1], listen))
            return false;
        ++i;
    }
    if (listen.address.empty())
        listen = {FirstNetworkAddress(), 0};
    return true;
}
#endif

PresenterOutcome RunAsAsked(int argc, char** argv) {
#ifdef TAV_TABLET
    if (argc > 1 && std::string_view(argv[1]) == "--tablet") {
        TabletListen listen;
        if (!ReadTabletArguments(argc, argv, listen) || listen.address.empty()) {
            PresenterOutcome outcome;
            outcome.end = PresenterEnd::NoListen;
            return outcome;
        }
        InitPcxKit();
        return RunTabletTest(listen);
    }
#endif
    (void)argc;
    (void)argv;
    InstallGraphicsWindow();
    InstallToneDevice();
    InitPcxKit();
    return RunPortraitTest();
}

} // namespace

int main(int argc, char** argv) {
    PresenterOutcome outcome = RunAsAsked(argc, argv);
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
