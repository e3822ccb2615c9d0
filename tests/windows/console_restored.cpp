// Runs a program on this console and checks that it leaves the console's input mode and
// output code page as it found them. Usage: console_restored PROGRAM.exe; the exit code is
// the program's, or 99 when the console was left changed, with what changed on stderr.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct ConsoleState {
    DWORD inputMode = 0;
    UINT outputCodePage = 0;
};

ConsoleState Snapshot() {
    ConsoleState state;
    GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &state.inputMode);
    state.outputCodePage = GetConsoleOutputCP();
    return state;
}

// Ctrl+C reaches every program on the console; this one waits for its child regardless.
// (A handler, not the inherited flag that would make the child ignore it too.)
BOOL WINAPI IgnoreCtrlC(DWORD event) {
    return event == CTRL_C_EVENT;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    SetConsoleCtrlHandler(IgnoreCtrlC, TRUE);
    ConsoleState before = Snapshot();
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child = {};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child))
        return 98;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(child.hProcess, &exitCode);
    ConsoleState after = Snapshot();
    bool same = true;
    if (after.inputMode != before.inputMode) {
        std::fprintf(stderr, "input mode %lx, was %lx\n", after.inputMode, before.inputMode);
        same = false;
    }
    if (after.outputCodePage != before.outputCodePage) {
        std::fprintf(stderr, "output code page %u, was %u\n", after.outputCodePage,
                     before.outputCodePage);
        same = false;
    }
    return same ? int(exitCode) : 99;
}
