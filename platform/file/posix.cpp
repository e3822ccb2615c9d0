// The file layer's calls on POSIX: open, fstat, pread, pwrite, ftruncate, fdatasync, close,
// rename, unlink, fchmod; errno becomes the code of io_result.h.
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"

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
    case FileAccess::MakeNew:
        return flags | O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
    case FileAccess::OpenHere:
        return flags | O_RDWR | O_CREAT | O_NOFOLLOW;
    case FileAccess::MakeUnnamed:
        return flags | O_RDWR | O_TMPFILE;
    }
    return flags | O_RDONLY;
}

std::string DirectoryOf(const std::string& name) {
    std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// A new file is its owner's; in a set-group-id directory, which a group shares, the
// group's too.
mode_t NewFileMode(const std::string& name) {
    struct stat directory = {};
    if (::stat(DirectoryOf(name).c_str(), &directory) == 0 && (directory.st_mode & S_ISGID) != 0)
        return 0660;
    return 0600;
}

IoResult OpenError(int error, FileAccess access) {
    if (error == ELOOP && (access == FileAccess::MakeNew || access == FileAccess::OpenHere))
        return IoNotRegularFile; // a symbolic link where none may be followed
    switch (error) {
    case ENOENT:
        return IoFileMissing;
    case EEXIST:
        return IoExists;
    case EISDIR:
    case ENXIO: // a socket, or a FIFO with no reader
    case ENODEV:
        return IoNotRegularFile;
    default:
        return SystemError(error);
    }
}

} // namespace

namespace {

int OpenRetrying(const std::string& name, int flags, mode_t mode) {
    int fd = -1;
    do {
        fd = ::open(name.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

namespace {

// Whether name is a symbolic link of the user running the program: the only links the
// layer follows, as the kernel does in shared sticky folders, so that no member of a group
// can aim the system's names at another member's files.
bool IsOwnLink(const std::string& name) {
    struct stat status = {};
    return ::lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
           status.st_uid == ::geteuid();
}

bool IsLink(const std::string& name) {
    struct stat status = {};
    return ::lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// After an own link was followed: the name is still that link, and it leads to the file
// opened (no one put another link there meanwhile).
bool StillOwnLinkTo(const std::string& name, int fd) {
    struct stat opened = {}, named = {};
    return IsOwnLink(name) && ::fstat(fd, &opened) == 0 && ::stat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Opens name, following a symbolic link there only when follow says so. A file that may be
// made is made exclusively first, so that the layer knows it made it: only then are its
// permissions set, to the group's too in a shared folder whatever the umask says (the
// examiners of a group must all write the database). A link met where none is followed
// gives IoForeignLink.
IoResult OpenChecked(const std::string& name, FileAccess access, bool follow, intptr_t& handle) {
    const int flags = OpenFlags(access) | (follow ? 0 : O_NOFOLLOW);
    const mode_t mode = NewFileMode(name);
    int fd = OpenRetrying(name, (flags & O_CREAT) != 0 ? flags | O_EXCL : flags, mode);
    const bool made = fd >= 0 && (flags & O_CREAT) != 0;
    if (fd < 0 && errno == EEXIST && (flags & O_CREAT) != 0 && access != FileAccess::MakeNew)
        fd = OpenRetrying(name, flags & ~O_CREAT, mode);
    if (fd < 0 && !follow && (errno == ELOOP || (errno == EEXIST && IsLink(name))) &&
        access != FileAccess::MakeNew && access != FileAccess::OpenHere)
        return IoForeignLink;
    if (fd < 0)
        return OpenError(errno, access);
    if (made && mode != 0600 && ::fchmod(fd, mode) < 0) {
        IoResult error = LastError();
        ::close(fd);
        return error;
    }
    if (follow && !StillOwnLinkTo(name, fd)) {
        ::close(fd);
        return IoForeignLink;
    }
    handle = fd;
    return IoOk;
}

// The unnamed file in the directory of name; IoBadArgument where the file system has none.
IoResult OpenUnnamed(const std::string& name, intptr_t& handle) {
    const mode_t mode = NewFileMode(name);
    int fd = OpenRetrying(DirectoryOf(name), OpenFlags(FileAccess::MakeUnnamed), mode);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        return IoBadArgument;
    if (fd < 0)
        return OpenError(errno, FileAccess::MakeUnnamed);
    if (mode != 0600 && ::fchmod(fd, mode) < 0) {
        IoResult error = LastError();
        ::close(fd);
        return error;
    }
    handle = fd;
    return IoOk;
}

} // namespace

// A symbolic link is followed only when it is the user's own.
IoResult OpenSystemFile(const std::string& name, FileAccess access, intptr_t& handle) {
    if (access == FileAccess::MakeUnnamed)
        return OpenUnnamed(name, handle);
    IoResult opened = OpenChecked(name, access, false, handle);
    if (opened != IoForeignLink || !IsOwnLink(name))
        return opened;
    return OpenChecked(name, access, true, handle);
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

IoResult IdentifySystemFile(intptr_t handle, FileIdentity& identity) {
    struct stat status = {};
    if (::fstat(Descriptor(handle), &status) < 0)
        return LastError();
    identity = {uint64_t(status.st_dev), uint64_t(status.st_ino)};
    return IoOk;
}

IoResult IdentifySystemFileName(const std::string& name, FileIdentity& identity) {
    struct stat status = {};
    if (::stat(name.c_str(), &status) < 0)
        return errno == ENOENT ? IoFileMissing : LastError();
    identity = {uint64_t(status.st_dev), uint64_t(status.st_ino)};
    return IoOk;
}

namespace {

FileStamp StampOf(const struct stat& status) {
    return {{uint64_t(status.st_dev), uint64_t(status.st_ino)},
            int64_t(status.st_size),
            int64_t(status.st_ctim.tv_sec) * 1000000000 + int64_t(status.st_ctim.tv_nsec)};
}

} // namespace

IoResult StampSystemFile(intptr_t handle, FileStamp& stamp) {
    struct stat status = {};
    if (::fstat(Descriptor(handle), &status) < 0)
        return LastError();
    stamp = StampOf(status);
    return IoOk;
}

IoResult StampSystemFileName(const std::string& name, FileStamp& stamp) {
    struct stat status = {};
    if (::stat(name.c_str(), &status) < 0)
        return errno == ENOENT ? IoFileMissing : LastError();
    stamp = StampOf(status);
    return IoOk;
}

namespace {

// An open file description lock over the whole file: it belongs to this handle, not to the
// process, so two handles of one program exclude each other too.
IoResult SetLock(intptr_t handle, short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int result = 0;
    do {
        result = ::fcntl(Descriptor(handle), F_OFD_SETLK, &lock);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return IoOk;
    return errno == EAGAIN || errno == EACCES ? IoLocked : LastError();
}

} // namespace

IoResult LockSystemFile(intptr_t handle, FileLockKind kind) {
    return SetLock(handle, kind == FileLockKind::Exclusive ? F_WRLCK : F_RDLCK);
}

IoResult UnlockSystemFile(intptr_t handle) {
    return SetLock(handle, F_UNLCK);
}

IoResult NameSystemFile(intptr_t handle, const std::string& name) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", Descriptor(handle));
    if (::linkat(AT_FDCWD, path, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return IoOk;
    return errno == EEXIST ? IoExists : LastError();
}

IoResult FlushSystemDirectoryOf(const std::string& name) {
    int fd = ::open(DirectoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    // Some file systems cannot flush a directory and say so: theirs is written already.
    IoResult result = ::fsync(fd) < 0 && errno != EINVAL ? LastError() : IoOk;
    ::close(fd);
    return result;
}

std::string FreshSystemSuffix() {
    static std::atomic<uint32_t> counter{0};
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != ssize_t(sizeof bits))
        bits = uint64_t(::getpid()) << 32 ^ uint64_t(::time(nullptr));
    bits ^= counter.fetch_add(1);
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%08x", unsigned(bits ^ bits >> 32));
    return suffix;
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

std::string SystemErrorText(IoResult code) {
    return std::strerror(IoCode(code));
}

std::string ResolveSystemFileName(const std::string& name) {
    // Another user's link is not followed here either: opening the name then refuses it.
    if (!IsOwnLink(name))
        return name;
    char target[PATH_MAX];
    if (::realpath(name.c_str(), target) == nullptr)
        return name;
    return target;
}
