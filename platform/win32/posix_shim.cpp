// POSIX file behaviour on Windows: binary mode by default, and pread and pwrite as one
// ReadFile or WriteFile at the given offset (unlike POSIX they move the file position; the
// files read and written at offsets use nothing else), mkdtemp, and a rename that
// replaces the file it is given, as POSIX's does.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

OVERLAPPED AtOffset(off_t offset) {
    OVERLAPPED at = {};
    auto position = static_cast<unsigned long long>(offset);
    at.Offset = DWORD(position & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(position >> 32);
    return at;
}

int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_HANDLE_EOF:
        return 0;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    default:
        return EIO;
    }
}

// The file's handle with at set to the offset; INVALID_HANDLE_VALUE with errno set for a
// descriptor that is not open or an offset before the start.
HANDLE HandleAt(int fd, off_t offset, OVERLAPPED& at) {
    auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE || offset < 0) {
        errno = offset < 0 ? EINVAL : EBADF;
        return INVALID_HANDLE_VALUE;
    }
    at = AtOffset(offset);
    return file;
}

// One call moves at most a gigabyte; more is a short read or write.
DWORD PartOf(size_t size) {
    return size > 0x40000000u ? 0x40000000u : DWORD(size);
}

} // namespace

// Files open in binary mode, as on POSIX: the run-time's start-up takes its default from
// this variable, which the C library's headers otherwise hide behind a macro.
#undef _fmode
extern "C" {
int _fmode = _O_BINARY;
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    OVERLAPPED at = {};
    HANDLE file = HandleAt(fd, offset, at);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    DWORD got = 0;
    if (!ReadFile(file, buffer, PartOf(size), &got, &at)) {
        DWORD error = GetLastError();
        if (error == ERROR_HANDLE_EOF)
            return 0;
        errno = ErrnoOf(error);
        return -1;
    }
    return ssize_t(got);
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    OVERLAPPED at = {};
    HANDLE file = HandleAt(fd, offset, at);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    DWORD put = 0;
    if (!WriteFile(file, buffer, PartOf(size), &put, &at)) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    return ssize_t(put);
}

extern "C" char* mkdtemp(char* pattern) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    auto seed = unsigned(GetTickCount64() ^ GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = length - 6; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            pattern[i] = Letters[(seed >> 16) % (sizeof(Letters) - 1)];
        }
        if (CreateDirectoryA(pattern, nullptr))
            return pattern;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            errno = ErrnoOf(GetLastError());
            return nullptr;
        }
    }
    errno = EEXIST;
    return nullptr;
}

// rename() as POSIX has it: the new name replaces an existing file of that name at once.
extern "C" int __wrap_rename(const char* from, const char* to) {
    wchar_t wideFrom[MAX_PATH], wideTo[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, from, -1, wideFrom, MAX_PATH) == 0 ||
        MultiByteToWideChar(CP_ACP, 0, to, -1, wideTo, MAX_PATH) == 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    if (!MoveFileExW(wideFrom, wideTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    return 0;
}
