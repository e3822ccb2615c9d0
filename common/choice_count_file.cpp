// Reading and writing the choice-count file, as pure byte functions with file I/O around them.
#include "common/choice_count_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes every byte, across short writes; the system's code on failure.
IoResult WriteAll(int fd, const uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            // Interrupted before a byte was written: the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Without this a write that takes nothing would repeat for ever.
        if (written == 0)
            return EIO;
        bytes += written;
        size -= std::size_t(written);
    }
    return IoOk;
}

// Reads up to size bytes, stopping early only at the end of the file.
IoResult ReadUpTo(int fd, uint8_t* bytes, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, bytes + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // The end of the file is no error here; the caller sees from got how much came.
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return IoOk;
}

// Empties an existing file at once, so unlike ReplaceWholeFile it does not keep the old content on
// failure.
IoResult OpenForWriting(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd < 0 ? errno : IoOk;
}

IoResult CloseFd(int& fd) {
    if (fd < 0)
        return IoOk;
    int result = ::close(fd);
    // Forgotten even if close failed: the number may soon belong to another file, which a second
    // close would hit. Repeated calls do nothing.
    fd = -1;
    return result < 0 ? errno : IoOk;
}

// Replaces the whole file: the bytes go to a new file beside it, which is then renamed
// over the old one, so a failure at any step leaves the old content as it was.
IoResult ReplaceWholeFile(const std::string& path, const uint8_t* bytes, std::size_t size) {
    // Beside the target, since rename works only within one file system. O_TRUNC clears a leftover
    // of an earlier run, and O_NOFOLLOW refuses a symbolic link of this name.
    const std::string fresh = path + ".new";
    int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    IoResult result = WriteAll(fd, bytes, size);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete content.
    if (result == IoOk && ::fsync(fd) < 0)
        result = errno;
    // Closed on every path, but an earlier error takes precedence over that of closing.
    IoResult closed = CloseFd(fd);
    if (result == IoOk)
        result = closed;
    if (result == IoOk && std::rename(fresh.c_str(), path.c_str()) < 0)
        result = errno;
    if (result != IoOk)
        ::unlink(fresh.c_str());
    return result;
}

// Writes records first to last of the counts at the file's current end.
IoResult WriteRecords(int fd, const ChoiceCounts& counts, int first, int last) {
    // Two bytes a record: records 16 to 31 start at byte 32 and take 32 bytes.
    ChoiceCountBytes image = EncodeChoiceCounts(counts);
    return WriteAll(fd, image.data() + 2 * first, std::size_t(2 * (last - first + 1)));
}

constexpr std::size_t SnapshotLimit = 1 << 20;

} // namespace

ChoiceCountBytes EncodeChoiceCounts(const ChoiceCounts& counts) {
    ChoiceCountBytes bytes = {};
    for (int k = 0; k < ChoiceCountRecords; ++k) {
        auto value = uint16_t(counts[k]);
        bytes[2 * k] = uint8_t(value & 0xFF);
        bytes[2 * k + 1] = uint8_t(value >> 8);
    }
    return bytes;
}

// Too few bytes leave counts untouched; bytes beyond the needed ones are ignored.
IoResult DecodeChoiceCounts(std::span<const uint8_t> bytes, ChoiceCounts& counts) {
    if (bytes.size() < ChoiceCountFileBytes)
        return IoReadPastEnd;
    for (int k = 0; k < ChoiceCountRecords; ++k)
        counts[k] = int16_t(uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8)));
    return IoOk;
}

IoResult WriteChoiceCountFile(const ChoiceCounts& counts, const std::string& path) {
    ChoiceCountBytes image = EncodeChoiceCounts(counts);
    return ReplaceWholeFile(path, image.data(), image.size());
}

IoResult ReadChoiceCountFile(ChoiceCounts& counts, const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? IoFileMissing : errno;
    ChoiceCountBytes image = {};
    std::size_t got = 0;
    IoResult read = ReadUpTo(fd, image.data(), image.size(), got);
    IoResult closed = CloseFd(fd);
    if (read != IoOk)
        return read;
    if (IoResult decoded = DecodeChoiceCounts(std::span(image.data(), got), counts);
        decoded != IoOk)
        return decoded;
    // A failed close is reported although counts has already been filled.
    return closed;
}

// A missing file is a success with present false, which the restore later turns into deleting the
// file. ReadChoiceCountFile reports the same case as IoFileMissing.
IoResult TakeChoiceCountSnapshot(ChoiceCountSnapshot& snapshot, const std::string& path) {
    snapshot = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? IoOk : errno;
    IoResult result = IoOk;
    for (;;) {
        std::size_t had = snapshot.bytes.size();
        snapshot.bytes.resize(had + 4096);
        std::size_t got = 0;
        result = ReadUpTo(fd, snapshot.bytes.data() + had, 4096, got);
        // Cut back to what was read. A short block does not end the loop; only a following read of
        // nothing does.
        snapshot.bytes.resize(had + got);
        if (result != IoOk || got == 0)
            break;
        // Tested after each block, so up to 4096 bytes beyond the limit are held before the file
        // is refused.
        if (snapshot.bytes.size() > SnapshotLimit) {
            result = EFBIG;
            break;
        }
    }
    IoResult closed = CloseFd(fd);
    if (result == IoOk)
        result = closed;
    snapshot.present = result == IoOk;
    if (result != IoOk)
        snapshot.bytes.clear();
    return result;
}

IoResult RestoreChoiceCountSnapshot(const ChoiceCountSnapshot& snapshot, const std::string& path) {
    if (snapshot.present)
        return ReplaceWholeFile(path, snapshot.bytes.data(), snapshot.bytes.size());
    // There was no file when the snapshot was taken, so one already gone is the wanted state.
    if (::unlink(path.c_str()) < 0 && errno != ENOENT)
        return errno;
    return IoOk;
}

ChoiceCountFile::~ChoiceCountFile() {
    CloseFd(fd);
}

IoResult CreateChoiceCountFile(ChoiceCountFile& file, const std::string& path) {
    // A file still open from an earlier call is closed first, or its descriptor would be lost.
    CloseFd(file.fd);
    return OpenForWriting(path, file.fd);
}

// Leaves the file open at the end of these records, where WriteComparativeCounts goes on; the two
// must run in this order.
IoResult WriteMainRoundCounts(ChoiceCountFile& file, const ChoiceCounts& counts) {
    if (file.fd < 0)
        return EBADF;
    return WriteRecords(file.fd, counts, 0, MainRoundRecords - 1);
}

IoResult WriteComparativeCounts(ChoiceCountFile& file, const ChoiceCounts& counts) {
    if (file.fd < 0)
        return EBADF;
    IoResult written = WriteRecords(file.fd, counts, MainRoundRecords, ChoiceCountRecords - 1);
    // Closes even after a failed write, whose error is then the one returned. A further write
    // gives EBADF until the file is created again.
    IoResult closed = CloseFd(file.fd);
    return written != IoOk ? written : closed;
}

IoResult CloseChoiceCountFile(ChoiceCountFile& file) {
    return CloseFd(file.fd);
}
