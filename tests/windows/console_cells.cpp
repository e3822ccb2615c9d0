// Prints the active screen buffer of another program's console, cell by cell: 25 rows of
// 80 attributes as hex pairs. Usage: console_cells PARENT.exe PROGRAM.exe, for the program
// started by the parent (other tests may run the same program meanwhile).
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

DWORD FindProcess(const wchar_t* parentName, const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    std::vector<PROCESSENTRY32W> processes;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        processes.push_back(entry);
    CloseHandle(snapshot);
    for (const PROCESSENTRY32W& child : processes) {
        if (_wcsicmp(child.szExeFile, name) != 0)
            continue;
        for (const PROCESSENTRY32W& parent : processes)
            if (parent.th32ProcessID == child.th32ParentProcessID &&
                _wcsicmp(parent.szExeFile, parentName) == 0)
                return child.th32ProcessID;
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return 2;
    DWORD process = FindProcess(argv[1], argv[2]);
    if (process == 0) {
        std::fprintf(stderr, "no process %ls started by %ls\n", argv[2], argv[1]);
        return 1;
    }
    // The answer goes to our own standard output, which is a pipe, not the console.
    FreeConsole();
    if (!AttachConsole(process)) {
        std::fprintf(stderr, "cannot attach (error %lu)\n", GetLastError());
        return 1;
    }
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CHAR_INFO cells[25][80];
    SMALL_RECT area = {0, 0, 79, 24};
    if (screen == INVALID_HANDLE_VALUE ||
        !ReadConsoleOutputW(screen, &cells[0][0], COORD{80, 25}, COORD{0, 0}, &area)) {
        std::fprintf(stderr, "cannot read the screen (error %lu)\n", GetLastError());
        return 1;
    }
    for (auto& row : cells) {
        for (CHAR_INFO& cell : row)
            std::printf("%02X", unsigned(cell.Attributes & 0xFF));
        std::printf("\n");
    }
    return 0;
}
