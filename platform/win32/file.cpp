// The file layer's calls on Windows: CreateFileW, GetFileType, ReadFile and WriteFile at
// offsets, SetFileInformationByHandle, FlushFileBuffers, GetFileSizeEx, CloseHandle,
// MoveFileExW; GetLastError becomes the code of io_result.h.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace {

HANDLE HandleOf(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The system's code as the layer's: the same number, a missing folder as a missing file,
// and the one code the layer's own table gives another meaning as a failure without one.
IoResult SystemError(DWORD error) {
    if (IoResult{int(error)} == IoReadPastEnd)
        return IoSystemFailure;
    switch (error) {
    case 0:
        return IoSystemFailure;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return IoFileMissing;
    default:
        return IoResult{int(error)};
    }
}

IoResult LastError() {
    return SystemError(GetLastError());
}

std::wstring WideName(const std::string& name) {
    int length = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    std::wstring wide(std::size_t(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide.data(), length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

OVERLAPPED AtOffset(int64_t offset) {
    OVERLAPPED at = {};
    auto position = static_cast<unsigned long long>(offset);
    at.Offset = DWORD(position & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(position >> 32);
    return at;
}

// One call moves at most a gigabyte; the front end's loops take the rest.
DWORD PartOf(std::size_t size) {
    return size > 0x40000000u ? 0x40000000u : DWORD(size);
}

IoResult OpenError(DWORD error, const std::wstring& name) {
    // A folder cannot be opened as a file: Windows says only that access is denied.
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return IoNotRegularFile;
    return SystemError(error);
}

DWORD Disposition(FileAccess access) {
    switch (access) {
    case FileAccess::Read:
    case FileAccess::Update:
        return OPEN_EXISTING;
    case FileAccess::OpenOrMake:
    case FileAccess::MakeEmpty:
    case FileAccess::OpenHere:
        return OPEN_ALWAYS;
    case FileAccess::MakeNew:
        // Fails when the name exists in any form, a link included.
        return CREATE_NEW;
    case FileAccess::MakeUnnamed:
        break;
    }
    return OPEN_EXISTING;
}

// A link is opened as itself, to be refused, where none may be followed.
DWORD OpenFlags(FileAccess access) {
    if (access == FileAccess::OpenHere || access == FileAccess::MakeNew)
        return FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    return FILE_ATTRIBUTE_NORMAL;
}

IoResult Information(intptr_t handle, BY_HANDLE_FILE_INFORMATION& information) {
    information = {};
    return GetFileInformationByHandle(HandleOf(handle), &information) ? IoOk : LastError();
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information) {
    return {information.dwVolumeSerialNumber,
            uint64_t(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
}

} // namespace

IoResult OpenSystemFile(const std::string& name, FileAccess access, intptr_t& handle) {
    // Windows has no files without a name: replacements take the named form.
    if (access == FileAccess::MakeUnnamed)
        return IoBadArgument;
    std::wstring wide = WideName(name);
    DWORD rights = access == FileAccess::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // Others may read, write and rename over it meanwhile, as on POSIX.
    HANDLE opened =
        CreateFileW(wide.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, Disposition(access), OpenFlags(access), nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS ? IoExists : OpenError(GetLastError(), wide);
    handle = reinterpret_cast<intptr_t>(opened);
    return IoOk;
}

// A console, a pipe or a device is no file on a disk; nor is a folder.
IoResult CheckSystemFileRegular(intptr_t handle, bool& regular) {
    regular = false;
    if (GetFileType(HandleOf(handle)) != FILE_TYPE_DISK)
        return IoOk;
    BY_HANDLE_FILE_INFORMATION information = {};
    if (IoResult got = Information(handle, information); got != IoOk)
        return got;
    regular = (information.dwFileAttributes &
               (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    return IoOk;
}

// Opening never waits on Windows.
IoResult SettleSystemFile(intptr_t) {
    return IoOk;
}

IoResult ReadSystemFile(intptr_t handle, int64_t offset, void* bytes, std::size_t size,
                        std::size_t& got) {
    OVERLAPPED at = AtOffset(offset);
    DWORD n = 0;
    got = 0;
    if (!ReadFile(HandleOf(handle), bytes, PartOf(size), &n, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? IoOk : LastError();
    got = n;
    return IoOk;
}

IoResult WriteSystemFile(intptr_t handle, int64_t offset, const void* bytes, std::size_t size,
                         std::size_t& put) {
    OVERLAPPED at = AtOffset(offset);
    DWORD n = 0;
    put = 0;
    if (!WriteFile(HandleOf(handle), bytes, PartOf(size), &n, &at))
        return LastError();
    put = n;
    return IoOk;
}

IoResult TruncateSystemFile(intptr_t handle, int64_t size) {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(HandleOf(handle), FileEndOfFileInfo, &end, sizeof(end))
               ? IoOk
               : LastError();
}

IoResult FlushSystemFile(intptr_t handle) {
    return FlushFileBuffers(HandleOf(handle)) ? IoOk : LastError();
}

IoResult SystemFileSize(intptr_t handle, int64_t& size) {
    LARGE_INTEGER length = {};
    if (!GetFileSizeEx(HandleOf(handle), &length))
        return LastError();
    size = int64_t(length.QuadPart);
    return IoOk;
}

IoResult CloseSystemFile(intptr_t handle) {
    return CloseHandle(HandleOf(handle)) ? IoOk : LastError();
}

void ReleaseSystemFile(intptr_t handle) {
    CloseHandle(HandleOf(handle));
}

IoResult IdentifySystemFile(intptr_t handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION information = {};
    if (IoResult got = Information(handle, information); got != IoOk)
        return got;
    identity = IdentityOf(information);
    return IoOk;
}

IoResult IdentifySystemFileName(const std::string& name, FileIdentity& identity) {
    // Asking for no access at all: only what the file is.
    HANDLE handle = CreateFileW(WideName(name).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    IoResult result = IdentifySystemFile(reinterpret_cast<intptr_t>(handle), identity);
    CloseHandle(handle);
    return result;
}

IoResult StampSystemFile(intptr_t handle, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION information = {};
    if (IoResult got = Information(handle, information); got != IoOk)
        return got;
    stamp.identity = IdentityOf(information);
    stamp.size = int64_t(uint64_t(information.nFileSizeHigh) << 32 | information.nFileSizeLow);
    stamp.changed = int64_t(uint64_t(information.ftLastWriteTime.dwHighDateTime) << 32 |
                            information.ftLastWriteTime.dwLowDateTime);
    return IoOk;
}

IoResult StampSystemFileName(const std::string& name, FileStamp& stamp) {
    HANDLE handle = CreateFileW(WideName(name).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    IoResult result = StampSystemFile(reinterpret_cast<intptr_t>(handle), stamp);
    CloseHandle(handle);
    return result;
}

// The lock is on the first byte of the lock file, which holds nothing: a lock on Windows
// keeps even readers out of what it covers.
IoResult LockSystemFile(intptr_t handle, FileLockKind kind) {
    OVERLAPPED at = {};
    DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
    if (kind == FileLockKind::Exclusive)
        flags |= LOCKFILE_EXCLUSIVE_LOCK;
    if (LockFileEx(HandleOf(handle), flags, 0, 1, 0, &at))
        return IoOk;
    DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? IoLocked
                                                                      : SystemError(error);
}

IoResult NameSystemFile(intptr_t, const std::string&) {
    return IoBadArgument;
}

IoResult UnlockSystemFile(intptr_t handle) {
    OVERLAPPED at = {};
    return UnlockFileEx(HandleOf(handle), 0, 1, 0, &at) ? IoOk : LastError();
}

// MoveFileExW writes the rename through already.
IoResult FlushSystemDirectoryOf(const std::string&) {
    return IoOk;
}

std::string FreshSystemSuffix() {
    static LONG counter = 0;
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    unsigned bits = unsigned(now.QuadPart) ^ GetCurrentProcessId() << 16 ^
                    unsigned(InterlockedIncrement(&counter)) * 2654435761u;
    char suffix[9];
    static constexpr char Hex[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i)
        suffix[i] = Hex[bits >> (28 - 4 * i) & 15];
    suffix[8] = 0;
    return suffix;
}

namespace {

// The name as the system's own calls take it: \??\C:\... or \??\UNC\server\share\...
std::wstring SystemPathOf(const std::wstring& name) {
    DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return {};
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    full.resize(length);
    if (full.rfind(L"\\\\?\\", 0) == 0)
        return L"\\??\\" + full.substr(4);
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\??\\UNC\\" + full.substr(2);
    return L"\\??\\" + full;
}

// Windows 10's rename with POSIX semantics: the name is taken over even while other programs
// hold the old file open (allowing its deletion, as this layer's handles do); they go on
// reading the old file until they look again. False where the system or the file system
// cannot.
bool RenameOverOpenFile(const std::wstring& from, const std::wstring& to) {
    constexpr DWORD ReplaceIfExists = 0x1, PosixSemantics = 0x2;
    constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    const std::wstring target = SystemPathOf(to);
    if (target.empty())
        return false;
    // FILE_RENAME_INFO as Windows 10 has it, with the flags in place of ReplaceIfExists.
    struct RenameInformation {
        DWORD flags;
        HANDLE rootDirectory;
        DWORD fileNameLength;
        WCHAR fileName[1];
    };
    const std::size_t nameBytes = target.size() * sizeof(WCHAR);
    std::vector<unsigned char> buffer(sizeof(RenameInformation) + nameBytes);
    RenameInformation information = {};
    information.flags = ReplaceIfExists | PosixSemantics;
    information.fileNameLength = DWORD(nameBytes);
    std::memcpy(buffer.data(), &information, offsetof(RenameInformation, fileName));
    std::memcpy(buffer.data() + offsetof(RenameInformation, fileName), target.data(), nameBytes);
    HANDLE source = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE)
        return false;
    const bool renamed =
        SetFileInformationByHandle(source, RenameInfoEx, buffer.data(), DWORD(buffer.size())) != 0;
    CloseHandle(source);
    return renamed;
}

// Whether another program holds the file open, so that no replacement can take its name.
bool OpenElsewhere(const std::wstring& name) {
    HANDLE alone = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alone != INVALID_HANDLE_VALUE) {
        CloseHandle(alone);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

// The replacement takes the name even while other programs read the old file, where the
// system can; where it cannot (older systems, some file servers), a name held open elsewhere
// is said to be in use.
IoResult RenameSystemFile(const std::string& from, const std::string& to) {
    const std::wstring source = WideName(from), target = WideName(to);
    if (RenameOverOpenFile(source, target))
        return IoOk;
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return IoOk;
    const DWORD error = GetLastError();
    if ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) && OpenElsewhere(target))
        return IoInUse;
    return SystemError(error);
}

IoResult RemoveSystemFile(const std::string& name) {
    return DeleteFileW(WideName(name).c_str()) ? IoOk : LastError();
}

// A new file takes its permissions from its folder, as the file it replaces did: there are
// no mode bits to carry over.
IoResult MatchSystemFileMode(intptr_t, const std::string&) {
    return IoOk;
}

// The C library's errno in Windows' own codes, for the few that matter to a user.
IoResult ResultOfErrno(int error) {
    switch (error) {
    case ENOENT:
        return IoFileMissing;
    case EACCES:
        return IoResult{ERROR_ACCESS_DENIED};
    case ENOSPC:
        return IoResult{ERROR_DISK_FULL};
    default:
        return IoSystemFailure;
    }
}

std::string SystemErrorText(IoResult code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(IoCode(code)), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide(text != nullptr ? text : L"", length);
    LocalFree(text);
    // The system's text ends its sentence with a line break.
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
        wide.pop_back();
    if (wide.empty())
        return "error " + std::to_string(IoCode(code));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string utf8(std::size_t(std::max(bytes, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), bytes, nullptr,
                        nullptr);
    return utf8;
}

// Links are rare on Windows and the programs never make them: the name stands for itself.
std::string ResolveSystemFileName(const std::string& name) {
    return name;
}
