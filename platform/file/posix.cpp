// The file layer's calls on POSIX: open, fstat, pread, pwrite, ftruncate, fdatasync, close,
// rename, unlink, fchmod; errno becomes the code of io_result.h.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file/system.h"

namespace {

// errno as the layer's code: the same number, but for the one errno the layer's own table
// gives another meaning.
IoResult SystemError(int error) {
    if (error == 0 || IoResult{error} == IoReadPastEnd)
        return IoSystemFailure;
    return IoResult{error};
}

IoResult LastError() {
    return SystemError(errno);
}

int Descriptor(intptr_t handle) {
    return int(handle);
}

int OpenFlags(FileAccess access) {
    // Non-blocking only until the file is known to be regular: a FIFO would wait in open().
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (access) {
    case FileAccess::Read:
        return flags | O_RDONLY;
    case FileAccess::Update:
        return flags | O_RDWR;
    case FileAccess::OpenOrMake:
    case FileAccess::MakeEmpty:
        return flags | O_RDWR | O_CREAT;
    }
    return flags | O_RDONLY;
}

IoResult OpenError(int error) {
    switch (error) {
    case ENOENT:
        return IoFileMissing;
    case EISDIR:
    case ENXIO: // a socket, or a FIFO with no reader
    case ENODEV:
        return IoNotRegularFile;
    default:
        return SystemError(error);
    }
}

} // namespace

IoResult OpenSystemFile(const std::string& name, FileAccess access, intptr_t& handle) {
    int fd = -1;
    do {
        fd = ::open(name.c_str(), OpenFlags(access), 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return OpenError(errno);
    handle = fd;
    return IoOk;
}

IoResult CheckSystemFileRegular(intptr_t handle, bool& regular) {
    struct stat status = {};
    if (::fstat(Descriptor(handle), &status) < 0)
        return LastError();
    regular = S_ISREG(status.st_mode);
    return IoOk;
}

IoResult SettleSystemFile(intptr_t handle) {
    int flags = ::fcntl(Descriptor(handle), F_GETFL);
    if (flags < 0 || ::fcntl(Descriptor(handle), F_SETFL, flags & ~O_NONBLOCK) < 0)
        return LastError();
    return IoOk;
}

IoResult ReadSystemFile(intptr_t handle, int64_t offset, void* bytes, std::size_t size,
                        std::size_t& got) {
    ssize_t n = 0;
    do {
        n = ::pread(Descriptor(handle), bytes, size, off_t(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return LastError();
    got = std::size_t(n);
    return IoOk;
}

IoResult WriteSystemFile(intptr_t handle, int64_t offset, const void* bytes, std::size_t size,
                         std::size_t& put) {
    ssize_t n = 0;
    do {
        n = ::pwrite(Descriptor(handle), bytes, size, off_t(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return LastError();
    put = std::size_t(n);
    return IoOk;
}

IoResult TruncateSystemFile(intptr_t handle, int64_t size) {
    int result = 0;
    do {
        result = ::ftruncate(Descriptor(handle), off_t(size));
    } while (result < 0 && errno == EINTR);
    return result < 0 ? LastError() : IoOk;
}

IoResult FlushSystemFile(intptr_t handle) {
    return ::fdatasync(Descriptor(handle)) < 0 ? LastError() : IoOk;
}

IoResult SystemFileSize(intptr_t handle, int64_t& size) {
    struct stat status = {};
    if (::fstat(Descriptor(handle), &status) < 0)
        return LastError();
    size = int64_t(status.st_size);
    return IoOk;
}

IoResult CloseSystemFile(intptr_t handle) {
    // The descriptor is gone after close() whatever it says; EINTR is no failure on Linux.
    return ::close(Descriptor(handle)) < 0 && errno != EINTR ? LastError() : IoOk;
}

void ReleaseSystemFile(intptr_t handle) {
    ::close(Descriptor(handle));
}

IoResult RenameSystemFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) < 0 ? LastError() : IoOk;
}

IoResult RemoveSystemFile(const std::string& name) {
    if (::unlink(name.c_str()) == 0)
        return IoOk;
    return errno == ENOENT ? IoFileMissing : LastError();
}

IoResult MatchSystemFileMode(intptr_t handle, const std::string& like) {
    struct stat status = {};
    if (::stat(like.c_str(), &status) < 0)
        return errno == ENOENT ? IoOk : LastError();
    return ::fchmod(Descriptor(handle), status.st_mode & 07777) < 0 ? LastError() : IoOk;
}

IoResult ResultOfErrno(int error) {
    return SystemError(error);
}

std::string ResolveSystemFileName(const std::string& name) {
    struct stat status = {};
    if (::lstat(name.c_str(), &status) < 0 || !S_ISLNK(status.st_mode))
        return name;
    char target[PATH_MAX];
    if (::realpath(name.c_str(), target) == nullptr)
        return name;
    return target;
}
