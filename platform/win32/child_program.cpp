// Child programs on Windows: the named program's .exe beside the running one, started by
// CreateProcessW with no shell, its standard output and error on pipes, waited for.
#include <windows.h>

#include <string>

#include "platform/machine.h"
#include "platform/program.h"

namespace {

constexpr std::size_t ConsoleKept = 4096;
constexpr DWORD PollMs = 20;

// The folder of the running program, with its trailing backslash.
std::wstring OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return L"";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// "./mab" names mab.exe in the running program's folder.
std::wstring ProgramPath(const std::string& path) {
    std::string name = path.substr(path.find_last_of("\\/") + 1);
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".exe") != 0)
        name += ".exe";
    return OwnFolder() + std::wstring(name.begin(), name.end());
}

struct ConsolePipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr; // inherited by the child
};

void CloseEnd(HANDLE& end) {
    if (end != nullptr)
        CloseHandle(end);
    end = nullptr;
}

int OpenPipe(ConsolePipe& pipe) {
    SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
    if (!CreatePipe(&pipe.read, &pipe.write, &inherited, 0))
        return int(GetLastError());
    SetHandleInformation(pipe.read, HANDLE_FLAG_INHERIT, 0);
    return 0;
}

// Takes what the pipe holds now, keeping the last few kilobytes.
void DrainPipe(HANDLE pipe, std::string& kept) {
    char buffer[1024];
    DWORD waiting = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, waiting < sizeof buffer ? waiting : DWORD(sizeof buffer), &got,
                      nullptr) ||
            got == 0)
            return;
        kept.append(buffer, got);
        if (kept.size() > ConsoleKept)
            kept.erase(0, kept.size() - ConsoleKept);
    }
}

// Reads both pipes until the child ends; anything it started may keep them open, so
// only what is there when it has ended is taken then.
void CollectConsole(HANDLE child, ConsolePipe& output, ConsolePipe& errors, ChildOutcome& outcome) {
    for (;;) {
        bool ended = WaitForSingleObject(child, PollMs) == WAIT_OBJECT_0;
        DrainPipe(output.read, outcome.output);
        DrainPipe(errors.read, outcome.errors);
        if (ended)
            return;
    }
}

} // namespace

int RunChildProgram(const std::string& path, ChildOutcome& outcome) {
    outcome = {};
    std::wstring program = ProgramPath(path);
    std::wstring commandLine = L"\"" + program + L"\"";
    ConsolePipe output, errors;
    if (int error = OpenPipe(output); error != 0)
        return error;
    if (int error = OpenPipe(errors); error != 0) {
        CloseEnd(output.read);
        CloseEnd(output.write);
        return error;
    }
    if (Machine.suspend)
        Machine.suspend();
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output.write;
    startup.hStdError = errors.write;
    PROCESS_INFORMATION child = {};
    int error = 0;
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &child)) {
        CloseEnd(output.write);
        CloseEnd(errors.write);
        CollectConsole(child.hProcess, output, errors, outcome);
        DWORD exitCode = 0;
        GetExitCodeProcess(child.hProcess, &exitCode);
        outcome.exited = true; // Windows ends programs by exit code only
        outcome.exitCode = int(exitCode);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    } else {
        error = int(GetLastError());
    }
    for (HANDLE* end : {&output.read, &output.write, &errors.read, &errors.write})
        CloseEnd(*end);
    if (Machine.resume)
        Machine.resume();
    return error;
}
