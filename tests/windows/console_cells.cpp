// Prints the active screen buffer of another program's console, cell by cell: 25 rows of
// 80 attributes as hex pairs. Usage: console_cells PROGRAM.exe
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>

namespace {

DWORD FindProcess(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && found == 0;
         more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, name) == 0)
            found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    DWORD process = FindProcess(argv[1]);
    if (process == 0) {
        std::fprintf(stderr, "no process %ls\n", argv[1]);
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
