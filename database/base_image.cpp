// Reading the database file whole, and appending many records as one replacement of it.
#include "database/base_image.h"

#include <algorithm>

#include "common/base_record.h"
#include "database/base_file.h"
#include "platform/file.h"

namespace {

int LastLiveOf(const BaseImage& image) {
    for (int n = image.records - 1; n >= 0; --n)
        if (!IsFreeSlot(BaseRecordView(BaseImageRecord(image, n))))
            return n;
    return -1;
}

IoResult ReadImage(FileHandle& file, BaseImage& image) {
    if (IoResult read =
            ReadWholeFile(file, image.bytes, LargestBaseFileBytes, OversizedFile::Refused);
        read != IoOk)
        return read;
    image.fileSize = (long long)image.bytes.size();
    image.records = int(std::min<long long>(image.fileSize / BaseRecordSize, MaxBaseRecords));
    image.lastLive = LastLiveOf(image);
    return IoOk;
}

} // namespace

IoResult ReadBaseImage(const std::string& path, BaseImage& image, bool missingIsEmpty) {
    image = BaseImage{};
    FileHandle file;
    if (IoResult opened = OpenFile(file, path, FileAccess::Read); opened != IoOk)
        return opened == IoFileMissing && missingIsEmpty ? IoOk : opened;
    IoResult read = ReadImage(file, image);
    IoResult closed = CloseFile(file);
    // The read's failure goes first; a failed close shows only after a good read.
    return read != IoOk ? read : closed;
}

const uint8_t* BaseImageRecord(const BaseImage& image, int n) {
    return image.bytes.data() + std::size_t(n) * BaseRecordSize;
}

namespace {

// The file's bytes with the records stored behind the last live one, as a store does:
// over the free slots first, then at the end (over trailing bytes that make no record).
std::vector<uint8_t> AppendedImage(BaseImage& image, const std::vector<BaseRecord>& records) {
    std::vector<uint8_t> bytes = std::move(image.bytes);
    std::size_t at = std::size_t(image.lastLive + 1) * BaseRecordSize;
    for (const BaseRecord& record : records) {
        if (bytes.size() < at + BaseRecordSize)
            bytes.resize(at + BaseRecordSize);
        BaseRecordBytes encoded = EncodeBaseRecord(record);
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + std::ptrdiff_t(at));
        at += BaseRecordSize;
    }
    return bytes;
}

// How the base stood when it was read: the append takes its place only while it still
// stands so.
struct ReadStand {
    const std::string& path;
    FileStamp stamp;
    bool missing = false;
    bool changed = false;
};

IoResult TakeStand(ReadStand& stand) {
    IoResult stamped = StampFileName(stand.path, stand.stamp);
    stand.missing = stamped == IoFileMissing;
    return stand.missing ? IoOk : stamped;
}

IoResult StandsAsRead(void* context) {
    auto& stand = *static_cast<ReadStand*>(context);
    FileStamp now;
    IoResult stamped = StampFileName(stand.path, now);
    if (stamped != IoOk && !(stamped == IoFileMissing && stand.missing))
        return stamped;
    stand.changed = stand.missing ? stamped != IoFileMissing : !(now == stand.stamp);
    return stand.changed ? IoLocked : IoOk;
}

IoResult ReplaceChecked(ReadStand& stand, const std::vector<uint8_t>& bytes, bool& renamed) {
    renamed = false;
    ReplacementFile replacement;
    if (IoResult begun = BeginReplacement(replacement, stand.path); begun != IoOk)
        return begun;
    if (IoResult written = WriteFileAt(replacement.file, 0, bytes.data(), bytes.size());
        written != IoOk) {
        AbandonReplacement(replacement);
        return written;
    }
    IoResult committed = CommitReplacement(replacement, StandsAsRead, &stand);
    renamed = replacement.renamed;
    return committed;
}

// Whether the user may write the base, as the shell's store needs; a missing one is made.
IoResult CheckWritable(const std::string& path) {
    FileHandle file;
    IoResult opened = OpenFile(file, path, FileAccess::Update);
    return opened == IoFileMissing ? IoOk : opened;
}

} // namespace

AppendOutcome AppendBaseRecords(BaseFile& base, const std::vector<BaseRecord>& records) {
    // Held from the read to the replacement, so that no store or deletion of another
    // program falls between them.
    BaseLock lock;
    IoResult locked = LockBase(lock, base.path, FileLockKind::Exclusive);
    base.failurePlace = lock.failedAt;
    if (locked != IoOk)
        return {AppendResult::LockFailed, locked};
    // As the shell: a base the user may not write is not replaced by one that he may.
    if (IoResult writable = CheckWritable(base.path); writable == IoAccessDenied)
        return {AppendResult::NotWritable, writable};
    BaseImage image;
    if (IoResult read = ReadBaseImage(base.path, image, true); read == IoTooLarge)
        return {AppendResult::TooLarge, IoOk};
    else if (read != IoOk)
        return {AppendResult::ReadFailed, read};
    ReadStand stand{base.path};
    if (IoResult stamped = TakeStand(stand); stamped != IoOk)
        return {AppendResult::ReadFailed, stamped};
    const int first = image.lastLive + 1;
    if (first + (long long)records.size() > MaxBaseRecords)
        return {AppendResult::Full, IoOk, first};
    if (records.empty())
        return {AppendResult::Appended, IoOk, first};
    const std::vector<uint8_t> bytes = AppendedImage(image, records);
    bool renamed = false;
    IoResult result = ReplaceChecked(stand, bytes, renamed);
    if (!renamed && stand.changed)
        return {AppendResult::LockFailed, IoLocked, first};
    if (!renamed && (result == IoAccessDenied || result == IoReadOnlyStorage))
        base.failurePlace = BaseFailurePlace::ReadOnlyFolder;
    if (result != IoOk && !renamed)
        return {AppendResult::WriteFailed, result, first};
    return {result == IoOk ? AppendResult::Appended : AppendResult::AppendedDespite, result, first};
}
