// The file layer on Windows: CreateFileW, ReadFile and WriteFile at offsets, SetEndOfFile,
// FlushFileBuffers, GetFileSizeEx, CloseHandle, MoveFileExW. Codes are Windows' own, which
// are the PC's (2 no file, 3 no path, 5 access denied), but for a file that is not open
// (EBADF) or already open (EBUSY), as on POSIX; a directory or a device is refused.
#include "platform/file.h"

#include <windows.h>

#include <cerrno>

#include "platform/file_faults.h"

namespace {

// The seam's verdict on this operation; a kill it asks for happens here.
IoResult Fault(FileOperation operation) {
    IoResult fault = TakeFileFault(operation);
    if (fault == FileKillDue)
        DieAtFileOperation();
    return fault;
}

HANDLE HandleOf(const FileHandle& file) {
    return reinterpret_cast<HANDLE>(file.handle);
}

IoResult LastError() {
    DWORD error = GetLastError();
    return error != 0 ? IoResult(error) : IoResult(ERROR_GEN_FAILURE);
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

// One call moves at most a gigabyte; the loops around them take the rest.
DWORD PartOf(std::size_t size) {
    return size > 0x40000000u ? 0x40000000u : DWORD(size);
}

IoResult OpenError(DWORD error, const std::wstring& name) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return IoFileMissing;
    // A folder cannot be opened as a file: Windows says only that access is denied.
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return IoNotRegularFile;
    return IoResult(error);
}

DWORD Disposition(FileAccess access) {
    switch (access) {
    case FileAccess::Read:
    case FileAccess::Update:
        return OPEN_EXISTING;
    case FileAccess::OpenOrMake:
    case FileAccess::MakeEmpty:
        return OPEN_ALWAYS;
    }
    return OPEN_EXISTING;
}

// Refuses anything but a file on a disk (a console, a pipe, a device), and empties a file
// opened to be made empty.
IoResult SettleOpened(HANDLE handle, FileAccess access) {
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return IoNotRegularFile;
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!GetFileInformationByHandle(handle, &information))
        return LastError();
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return IoNotRegularFile;
    if (access == FileAccess::MakeEmpty &&
        (information.nFileSizeLow | information.nFileSizeHigh) != 0) {
        FILE_END_OF_FILE_INFO end = {};
        if (!SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof(end)))
            return LastError();
    }
    return IoOk;
}

// Writes what it can of size bytes; the count written.
std::size_t WriteWhatFits(HANDLE handle, int64_t offset, const char* from, std::size_t size,
                          IoResult& error) {
    std::size_t done = 0;
    error = IoOk;
    while (done < size) {
        OVERLAPPED at = AtOffset(offset + int64_t(done));
        DWORD put = 0;
        if (!WriteFile(handle, from + done, PartOf(size - done), &put, &at)) {
            error = LastError();
            break;
        }
        if (put == 0) {
            error = ERROR_WRITE_FAULT;
            break;
        }
        done += put;
    }
    return done;
}

} // namespace

FileHandle::~FileHandle() {
    if (FileIsOpen(*this))
        CloseHandle(HandleOf(*this));
}

bool FileIsOpen(const FileHandle& file) {
    return file.handle != -1;
}

IoResult OpenFile(FileHandle& file, const std::string& name, FileAccess access) {
    if (FileIsOpen(file))
        return EBUSY;
    if (IoResult fault = Fault(FileOperation::Open); fault != IoOk)
        return fault;
    std::wstring wide = WideName(name);
    DWORD rights = access == FileAccess::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // Others may read, write and rename over it meanwhile, as on POSIX.
    HANDLE handle =
        CreateFileW(wide.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, Disposition(access), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return OpenError(GetLastError(), wide);
    if (IoResult settled = SettleOpened(handle, access); settled != IoOk) {
        CloseHandle(handle);
        return settled;
    }
    file.handle = reinterpret_cast<intptr_t>(handle);
    return IoOk;
}

IoResult ReadFileAt(FileHandle& file, int64_t offset, void* bytes, std::size_t size,
                    std::size_t& got) {
    got = 0;
    if (!FileIsOpen(file))
        return EBADF;
    if (IoResult fault = Fault(FileOperation::Read); fault != IoOk)
        return fault;
    auto* to = static_cast<char*>(bytes);
    while (got < size) {
        OVERLAPPED at = AtOffset(offset + int64_t(got));
        DWORD n = 0;
        if (!ReadFile(HandleOf(file), to + got, PartOf(size - got), &n, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            return LastError();
        }
        if (n == 0)
            break;
        got += n;
    }
    return IoOk;
}

IoResult WriteFileAt(FileHandle& file, int64_t offset, const void* bytes, std::size_t size) {
    if (!FileIsOpen(file))
        return EBADF;
    const auto* from = static_cast<const char*>(bytes);
    if (IoResult fault = TakeFileFault(FileOperation::Write); fault != IoOk) {
        IoResult ignored = IoOk;
        WriteWhatFits(HandleOf(file), offset, from, BytesBeforeWriteFault(fault, offset, size),
                      ignored);
        if (fault == FileKillDue)
            DieAtFileOperation();
        return fault;
    }
    IoResult error = IoOk;
    WriteWhatFits(HandleOf(file), offset, from, size, error);
    return error;
}

IoResult TruncateFile(FileHandle& file, int64_t size) {
    if (!FileIsOpen(file))
        return EBADF;
    if (IoResult fault = Fault(FileOperation::Truncate); fault != IoOk)
        return fault;
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(HandleOf(file), FileEndOfFileInfo, &end, sizeof(end))
               ? IoOk
               : LastError();
}

IoResult FlushFile(FileHandle& file) {
    if (!FileIsOpen(file))
        return EBADF;
    if (IoResult fault = Fault(FileOperation::Flush); fault != IoOk)
        return fault;
    return FlushFileBuffers(HandleOf(file)) ? IoOk : LastError();
}

IoResult FileSize(FileHandle& file, int64_t& size) {
    if (!FileIsOpen(file))
        return EBADF;
    if (IoResult fault = Fault(FileOperation::Size); fault != IoOk)
        return fault;
    LARGE_INTEGER length = {};
    if (!GetFileSizeEx(HandleOf(file), &length))
        return LastError();
    size = int64_t(length.QuadPart);
    return IoOk;
}

IoResult CloseFile(FileHandle& file) {
    if (!FileIsOpen(file))
        return IoOk;
    HANDLE handle = HandleOf(file);
    file.handle = -1;
    IoResult fault = Fault(FileOperation::Close);
    BOOL closed = CloseHandle(handle);
    if (fault != IoOk)
        return fault;
    return closed ? IoOk : LastError();
}

IoResult RenameFile(const std::string& from, const std::string& to) {
    if (IoResult fault = Fault(FileOperation::Rename); fault != IoOk)
        return fault;
    return MoveFileExW(WideName(from).c_str(), WideName(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? IoOk
               : LastError();
}

IoResult RemoveFile(const std::string& name) {
    if (IoResult fault = Fault(FileOperation::Remove); fault != IoOk)
        return fault;
    if (DeleteFileW(WideName(name).c_str()))
        return IoOk;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? IoFileMissing : IoResult(error);
}

// A new file takes its permissions from its folder, as the file it replaces did: there are
// no mode bits to carry over.
IoResult MatchFileMode(FileHandle& file, const std::string&) {
    if (!FileIsOpen(file))
        return EBADF;
    return Fault(FileOperation::Mode);
}

// Links are rare on Windows and the programs never make them: the name stands for itself.
std::string ResolvedFileName(const std::string& name) {
    return name;
}
