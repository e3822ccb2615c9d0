// Reading the database file whole, and replacing it whole through a file written beside it.
#include "database/base_image.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "common/base_record.h"
#include "database/base_file.h"

namespace {

constexpr long long ImageLimit = (long long)MaxBaseRecords * BaseRecordSize + BaseRecordSize - 1;

struct FileHandle {
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Exactly size bytes at offset; IoReadPastEnd when the file ends first.
IoResult ReadExactlyAt(int fd, long long offset, uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::pread(fd, bytes, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return IoReadPastEnd;
        bytes += n;
        size -= std::size_t(n);
        offset += n;
    }
    return IoOk;
}

IoResult WriteExactly(int fd, const uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        bytes += n;
        size -= std::size_t(n);
    }
    return IoOk;
}

int LastLiveOf(const BaseImage& image) {
    for (int n = image.records - 1; n >= 0; --n)
        if (!IsFreeSlot(BaseRecordView(BaseImageRecord(image, n))))
            return n;
    return -1;
}

// The file a path names, through any symbolic links, so that the rename replaces the
// file itself and not the link.
std::string ResolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

// The permissions a new file gets: those of the old one, or what the umask allows.
mode_t NewFileMode(const std::string& path) {
    struct stat old = {};
    if (::stat(path.c_str(), &old) == 0)
        return old.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncDirectoryOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty())
        dir = ".";
    FileHandle handle{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // Best effort: the rename has happened; this only hastens it to the disk.
    if (handle.fd >= 0) {
        [[maybe_unused]] int ignored = ::fsync(handle.fd);
    }
}

// Opens a regular file for reading, decided without waiting: a FIFO or a device named by
// mistake is refused, not waited on.
IoResult OpenRegularFile(const std::string& path, FileHandle& file, long long& size) {
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0)
        return errno == ENOENT ? IoFileMissing : errno;
    struct stat info = {};
    if (::fstat(file.fd, &info) < 0)
        return errno;
    // The code of a directory for anything but a regular file, as the file layer gives it.
    if (!S_ISREG(info.st_mode))
        return EISDIR;
    int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
    size = info.st_size;
    return IoOk;
}

int NamedRecords(long long size) {
    return int(std::min<long long>(size / BaseRecordSize, MaxBaseRecords));
}

} // namespace

IoResult ReadBaseImage(const std::string& path, BaseImage& image, bool missingIsEmpty) {
    image = BaseImage{};
    FileHandle file;
    if (IoResult result = OpenRegularFile(path, file, image.fileSize); result != IoOk)
        return result == IoFileMissing && missingIsEmpty ? IoOk : result;
    image.bytes.resize(std::size_t(std::min<long long>(image.fileSize, ImageLimit)));
    if (IoResult result = ReadExactlyAt(file.fd, 0, image.bytes.data(), image.bytes.size());
        result != IoOk)
        return result;
    image.records = NamedRecords(image.fileSize);
    image.lastLive = LastLiveOf(image);
    return IoOk;
}

const uint8_t* BaseImageRecord(const BaseImage& image, int n) {
    return image.bytes.data() + std::size_t(n) * BaseRecordSize;
}

IoResult ReplaceBaseFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string target = ResolvedPath(path);
    std::string temporary = target + ".XXXXXX";
    FileHandle file{::mkstemp(temporary.data())};
    if (file.fd < 0)
        return errno;
    IoResult result = ::fchmod(file.fd, NewFileMode(target)) < 0 ? errno : IoOk;
    if (result == IoOk)
        result = WriteExactly(file.fd, bytes.data(), bytes.size());
    if (result == IoOk && ::fsync(file.fd) < 0)
        result = errno;
    int fd = file.fd;
    file.fd = -1;
    if (::close(fd) < 0 && result == IoOk)
        result = errno;
    if (result == IoOk && ::rename(temporary.c_str(), target.c_str()) < 0)
        result = errno;
    if (result != IoOk) {
        ::unlink(temporary.c_str());
        return result;
    }
    SyncDirectoryOf(target);
    return IoOk;
}
