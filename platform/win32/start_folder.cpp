// The shell's working folder on Windows, chosen and prepared before the console is taken.
//
// tavmain.exe FOLDER works in FOLDER; without one, in the current folder, unless that is the
// installed program's own folder (an uninstaller beside it, where the Start menu's entry starts
// it), whose place is taken by the user's own %LOCALAPPDATA%\tav. A working folder other than
// the program's own gets the shipped texts and portraits it lacks from there, so the shell
// works from any start folder; a file already in it is never changed.
#include "platform/win32/start_folder.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

const wchar_t* const UserFolderName = L"tav";
const wchar_t* const Uninstaller = L"uninstall.exe";

std::vector<std::wstring> ShippedFiles() {
    std::vector<std::wstring> names = {L"tav1.txt", L"tav.txt", L"tav.doc"};
    for (int series = 1; series <= 6; ++series)
        for (int position = 1; position <= 8; ++position)
            names.push_back(L"r" + std::to_wstring(series) + std::to_wstring(position) + L".pcx");
    return names;
}

std::wstring WithoutSlash(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
    return WithoutSlash(folder) + L"\\" + name;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring FullPath(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(length);
    return WithoutSlash(full);
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(FullPath(a).c_str(), -1, FullPath(b).c_str(), -1, TRUE) ==
           CSTR_EQUAL;
}

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return L".";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring CurrentFolder() {
    DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    length = GetCurrentDirectoryW(length, folder.data());
    folder.resize(length);
    return folder;
}

std::wstring Environment(const wchar_t* name) {
    DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    if (length == 0)
        return L"";
    std::wstring value(length, L'\0');
    length = GetEnvironmentVariableW(name, value.data(), length);
    value.resize(length);
    return value;
}

// The message on the console when there is one, else as UTF-8 on the error output; a window
// opened for the shell would close with it, so Enter is waited for.
[[noreturn]] void Fail(const std::wstring& message) {
    std::wstring text = L"tavmain: " + message + L"\r\nНажмите Enter, чтобы закрыть окно.\r\n";
    HANDLE output = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0, mode = 0;
    // Errors sent elsewhere: the console still shows the message.
    if (!GetConsoleMode(output, &mode) && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (GetConsoleMode(output, &mode)) {
        WriteConsoleW(output, text.data(), DWORD(text.size()), &written, nullptr);
    } else {
        int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                       nullptr, nullptr);
        std::string bytes(size, '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                            nullptr);
        WriteFile(output, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    }
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (GetConsoleMode(input, &mode)) {
        wchar_t line[64];
        DWORD read = 0;
        ReadConsoleW(input, line, 64, &read, nullptr);
    }
    ExitProcess(1);
}

std::wstring Reason(DWORD error) {
    return L" (код " + std::to_wstring(error) + L")";
}

// The command line's arguments but the database's option ("--base FILE", "--base=FILE"),
// which the shell reads itself.
std::vector<std::wstring> FolderArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> folders;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (argument == L"--base")
            ++i;
        else if (argument.rfind(L"--base=", 0) != 0)
            folders.push_back(argument);
    }
    LocalFree(arguments);
    return folders;
}

std::wstring ChosenFolder(const std::wstring& programFolder) {
    const std::vector<std::wstring> folders = FolderArguments();
    if (folders.size() > 1)
        Fail(L"можно указать только одну рабочую папку.");
    if (folders.size() == 1) {
        if (folders[0].empty())
            Fail(L"пустое имя рабочей папки.");
        return FullPath(folders[0]);
    }
    std::wstring current = CurrentFolder();
    if (!SameFolder(current, programFolder) || !Exists(Join(programFolder, Uninstaller)))
        return current;
    std::wstring local = Environment(L"LOCALAPPDATA");
    if (local.empty())
        Fail(L"не задана переменная LOCALAPPDATA: укажите рабочую папку в командной строке.");
    return Join(local, UserFolderName);
}

// Every missing folder on the way, as mkdir -p makes them.
void MakeFolder(const std::wstring& folder) {
    if (IsFolder(folder))
        return;
    if (Exists(folder))
        Fail(folder + L" — не папка.");
    std::size_t slash = folder.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 2)
        MakeFolder(folder.substr(0, slash));
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        Fail(L"не удаётся создать рабочую папку " + folder + Reason(GetLastError()));
}

// Copied under a temporary name and then moved into place, so a copy cut short never stands
// under the real name; a name already taken is left alone.
void CopyIfMissing(const std::wstring& from, const std::wstring& folder, const std::wstring& name) {
    std::wstring source = Join(from, name), target = Join(folder, name);
    if (!Exists(source) || Exists(target))
        return;
    std::wstring partial = Join(folder, L"." + name + L".tav-copy");
    DWORD error = 0;
    if (!CopyFileW(source.c_str(), partial.c_str(), FALSE) ||
        !MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    DeleteFileW(partial.c_str());
    if (!Exists(target))
        Fail(L"не удаётся скопировать " + name + L" в " + folder + Reason(error));
}

} // namespace

void EnterWorkingFolder() {
    std::wstring programFolder = ProgramFolder();
    std::wstring folder = ChosenFolder(programFolder);
    MakeFolder(folder);
    if (!SameFolder(folder, programFolder))
        for (const std::wstring& name : ShippedFiles())
            CopyIfMissing(programFolder, folder, name);
    if (!SetCurrentDirectoryW(folder.c_str()))
        Fail(L"не удаётся перейти в папку " + folder + Reason(GetLastError()));
}
