// The file layer on POSIX: open, pread, pwrite, ftruncate, fdatasync, fstat, close, rename.
#include "platform/file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_faults.h"

namespace {

// The seam's verdict on this operation; a kill it asks for happens here.
IoResult Fault(FileOperation operation) {
    IoResult fault = TakeFileFault(operation);
    if (fault == FileKillDue)
        DieAtFileOperation();
    return fault;
}

int Descriptor(const FileHandle& file) {
    return int(file.handle);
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
        return error;
    }
}

// Refuses anything but a regular file and takes the descriptor back to blocking use.
IoResult SettleOpened(int fd, FileAccess access) {
    struct stat status = {};
    if (::fstat(fd, &status) < 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return IoNotRegularFile;
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
        return errno;
    if (access == FileAccess::MakeEmpty && status.st_size != 0 && ::ftruncate(fd, 0) < 0)
        return errno;
    return IoOk;
}

} // namespace

FileHandle::~FileHandle() {
    if (FileIsOpen(*this))
        ::close(Descriptor(*this));
}

bool FileIsOpen(const FileHandle& file) {
    return file.handle >= 0;
}

IoResult OpenFile(FileHandle& file, const std::string& name, FileAccess access) {
    if (FileIsOpen(file))
        return EBUSY;
    if (IoResult fault = Fault(FileOperation::Open); fault != IoOk)
        return fault;
    int fd = -1;
    do {
        fd = ::open(name.c_str(), OpenFlags(access), 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return OpenError(errno);
    if (IoResult settled = SettleOpened(fd, access); settled != IoOk) {
        ::close(fd);
        return settled;
    }
    file.handle = fd;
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
        ssize_t n = ::pread(Descriptor(file), to + got, size - got, off_t(offset) + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return IoOk;
}

// Writes what it can of size bytes; the count written.
std::size_t WriteWhatFits(int fd, int64_t offset, const char* from, std::size_t size,
                          IoResult& error) {
    std::size_t done = 0;
    error = IoOk;
    while (done < size) {
        ssize_t n = ::pwrite(fd, from + done, size - done, off_t(offset) + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += std::size_t(n);
    }
    return done;
}

IoResult WriteFileAt(FileHandle& file, int64_t offset, const void* bytes, std::size_t size) {
    if (!FileIsOpen(file))
        return EBADF;
    const auto* from = static_cast<const char*>(bytes);
    if (IoResult fault = TakeFileFault(FileOperation::Write); fault != IoOk) {
        IoResult ignored = IoOk;
        WriteWhatFits(Descriptor(file), offset, from, BytesBeforeWriteFault(fault, offset, size),
                      ignored);
        if (fault == FileKillDue)
            DieAtFileOperation();
        return fault;
    }
    IoResult error = IoOk;
    WriteWhatFits(Descriptor(file), offset, from, size, error);
    return error;
}

IoResult TruncateFile(FileHandle& file, int64_t size) {
    if (!FileIsOpen(file))
        return EBADF;
    if (IoResult fault = Fault(FileOperation::Truncate); fault != IoOk)
        return fault;
    int result = 0;
    do {
        result = ::ftruncate(Descriptor(file), off_t(size));
    } while (result < 0 && errno == EINTR);
    return result < 0 ? errno : IoOk;
}

IoResult FlushFile(FileHandle& file) {
    if (!FileIsOpen(file))
        return EBADF;
    if (IoResult fault = Fault(FileOperation::Flush); fault != IoOk)
        return fault;
    return ::fdatasync(Descriptor(file)) < 0 ? errno : IoOk;
}

IoResult FileSize(FileHandle& file, int64_t& size) {
    if (!FileIsOpen(file))
        return EBADF;
    if (IoResult fault = Fault(FileOperation::Size); fault != IoOk)
        return fault;
    struct stat status = {};
    if (::fstat(Descriptor(file), &status) < 0)
        return errno;
    size = int64_t(status.st_size);
    return IoOk;
}

IoResult CloseFile(FileHandle& file) {
    if (!FileIsOpen(file))
        return IoOk;
    int fd = Descriptor(file);
    file.handle = -1;
    IoResult fault = Fault(FileOperation::Close);
    // The descriptor is gone after close() whatever it says; EINTR is no failure on Linux.
    int result = ::close(fd);
    if (fault != IoOk)
        return fault;
    return result < 0 && errno != EINTR ? errno : IoOk;
}

IoResult RenameFile(const std::string& from, const std::string& to) {
    if (IoResult fault = Fault(FileOperation::Rename); fault != IoOk)
        return fault;
    return std::rename(from.c_str(), to.c_str()) < 0 ? errno : IoOk;
}

IoResult RemoveFile(const std::string& name) {
    if (IoResult fault = Fault(FileOperation::Remove); fault != IoOk)
        return fault;
    if (::unlink(name.c_str()) == 0)
        return IoOk;
    return errno == ENOENT ? IoFileMissing : errno;
}

IoResult MatchFileMode(FileHandle& file, const std::string& like) {
    if (!FileIsOpen(file))
        return EBADF;
    if (IoResult fault = Fault(FileOperation::Mode); fault != IoOk)
        return fault;
    struct stat status = {};
    if (::stat(like.c_str(), &status) < 0)
        return errno == ENOENT ? IoOk : errno;
    return ::fchmod(Descriptor(file), status.st_mode & 07777) < 0 ? errno : IoOk;
}

std::string ResolvedFileName(const std::string& name) {
    struct stat status = {};
    if (::lstat(name.c_str(), &status) < 0 || !S_ISLNK(status.st_mode))
        return name;
    char target[PATH_MAX];
    if (::realpath(name.c_str(), target) == nullptr)
        return name;
    return target;
}
