// The database file: opening, the scan for the last live record, reading, writing,
// deleting and the store of a record, each saying what happened.
#include "database/base_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file.h"

namespace {

// The system copies a write into the file a page at a time, and a process killed meanwhile
// stops only between pages: a write that stays inside one page lands whole or not at all.
constexpr int64_t PageBytes = 4096;
// How often a change is made again after the file changed under it before it is given up
// as busy.
constexpr int ChangeAttempts = 3;

int64_t RecordOffset(int n) {
    return int64_t(n) * BaseRecordSize;
}

IoResult BaseFileSize(BaseFile& base, int64_t& size) {
    return FileSize(base.file, size);
}

// Whole records only, and no more than an index can name.
IoResult RecordCount(BaseFile& base, int& count) {
    int64_t size = 0;
    if (IoResult result = BaseFileSize(base, size); result != IoOk)
        return result;
    count = int(std::min<int64_t>(size / BaseRecordSize, MaxBaseRecords));
    return IoOk;
}

// Reads exactly size bytes at offset; IoReadPastEnd when the file ends first.
IoResult ReadAt(BaseFile& base, int64_t offset, uint8_t* bytes, std::size_t size) {
    std::size_t got = 0;
    if (IoResult result = ReadFileAt(base.file, offset, bytes, size, got); result != IoOk)
        return result;
    return got == size ? IoOk : IoReadPastEnd;
}

IoResult WriteAt(BaseFile& base, int64_t offset, const uint8_t* bytes, std::size_t size) {
    return WriteFileAt(base.file, offset, bytes, size);
}

IoResult CloseHandle(BaseFile& base) {
    return CloseFile(base.file);
}

// Opens the file, or creates it when the caller says so.
IoResult OpenHandle(BaseFile& base, BaseCreation creation, bool& created) {
    created = false;
    if (FileIsOpen(base.file))
        return IoOk;
    IoResult opened = OpenFile(base.file, base.path, FileAccess::Update);
    if (opened == IoFileMissing && creation == BaseCreation::WhenMissing) {
        // Made only when missing: a file that appeared meanwhile keeps its records.
        opened = OpenFile(base.file, base.path, FileAccess::OpenOrMake);
        created = opened == IoOk;
    }
    return opened;
}

// Makes the kept handle stand for the file the name stands for now: another program may
// have replaced the file (a deletion, an import) since it was opened, and a write through
// the old handle would go into a file no name leads to. Called with the lock held, so the
// name stays put afterwards. A name that leads nowhere closes the handle (IoFileMissing).
IoResult RefreshHandle(BaseFile& base, bool& reopened) {
    reopened = false;
    FileIdentity held, named;
    if (IoResult identified = IdentifyFile(base.file, held); identified != IoOk)
        return identified;
    IoResult found = IdentifyFileName(base.path, named);
    if (found == IoOk && named == held)
        return IoOk;
    [[maybe_unused]] IoResult closed = CloseHandle(base);
    if (found != IoOk)
        return found;
    reopened = true;
    bool created = false;
    return OpenHandle(base, BaseCreation::Never, created);
}

// The open file's bytes as they stand, bytes behind the last whole record included. A file
// longer than the largest database (every index a record, and a partial one behind) is
// refused: nothing of it is held in memory.
IoResult ReadOpenBaseImage(BaseFile& base, std::vector<uint8_t>& image, bool& tooLarge) {
    if (IoResult stamped = StampFile(base.file, base.imageStamp); stamped != IoOk)
        return stamped;
    IoResult read = ReadWholeFile(base.file, image, LargestBaseFileBytes, OversizedFile::Refused);
    tooLarge = read == IoTooLarge;
    if (read != IoOk)
        return tooLarge ? IoOk : read;
    const std::size_t records = image.size() / BaseRecordSize;
    base.imageHasRecord = records > 0;
    if (records > 0)
        std::memcpy(base.imageLastRecord.data(), image.data() + (records - 1) * BaseRecordSize,
                    BaseRecordSize);
    return IoOk;
}

// The last look before a replacement takes effect, under the lock: the file the name stands
// for is still the one read, of the same length and change time, its last record the same.
// On a share whose server does not pass locks on, another program may have written it all
// the same; then the replacement is given up and made again from what the file holds now.
IoResult StillAsRead(void* context) {
    BaseFile& base = *static_cast<BaseFile*>(context);
    FileStamp now;
    if (IoResult stamped = StampFileName(base.path, now); stamped != IoOk)
        return stamped;
    bool same = now == base.imageStamp;
    if (same && base.imageHasRecord) {
        FileHandle file;
        if (IoResult opened = OpenFile(file, base.path, FileAccess::Read); opened != IoOk)
            return opened;
        BaseRecordBytes last = {};
        std::size_t got = 0;
        const int64_t offset = (now.size / BaseRecordSize - 1) * BaseRecordSize;
        // Only read: its close, when the handle goes, has nothing to tell.
        IoResult read = ReadFileAt(file, offset, last.data(), last.size(), got);
        if (read != IoOk)
            return read;
        same = got == last.size() && last == base.imageLastRecord;
    }
    base.changedUnderfoot = !same;
    return same ? IoOk : IoLocked;
}

// Whether a failure to make a file beside the database comes of a folder that takes none.
bool FolderRefuses(IoResult code) {
    return code == IoAccessDenied || code == IoReadOnlyStorage;
}

// The replacement proper, checked before its rename.
IoResult ReplaceChecked(BaseFile& base, const std::vector<uint8_t>& image, bool& renamed) {
    renamed = false;
    ReplacementFile replacement;
    if (IoResult begun = BeginReplacement(replacement, base.path); begun != IoOk)
        return begun;
    if (IoResult written = WriteFileAt(replacement.file, 0, image.data(), image.size());
        written != IoOk) {
        AbandonReplacement(replacement);
        return written;
    }
    IoResult committed = CommitReplacement(replacement, StillAsRead, &base);
    renamed = replacement.renamed;
    return committed;
}

// Puts image in the file's place: written beside it, flushed and renamed over it, so that a
// failure at any step before the rename leaves the old file whole. On Windows, which renames
// over no open file, the handle is given up first, so that what its close reports is heard
// before anything changes; afterwards it is taken again on the file that now has the name. A
// failure after the rename is the failure of a change that took effect.
ChangeOutcome ReplaceOpenBaseFile(BaseFile& base, const std::vector<uint8_t>& image) {
    base.changedUnderfoot = false;
    IoResult result = IoOk;
#ifdef _WIN32
    result = CloseHandle(base);
#else
    // The kept handle's own lock, held until the file is replaced: a store that could lock
    // nothing but the file itself (in a folder it may only read) is not writing into it
    // meanwhile. Only read through, the handle loses nothing when it is closed afterwards.
    if (IoResult locked = LockFile(base.file, FileLockKind::Exclusive); locked != IoOk)
        return {ChangeResult::NotDone, locked};
#endif
    bool renamed = false;
    if (result == IoOk)
        result = ReplaceChecked(base, image, renamed);
#ifndef _WIN32
    if (IoResult closed = CloseHandle(base); result == IoOk)
        result = closed;
#endif
    bool created = false;
    IoResult reopened = OpenHandle(base, BaseCreation::Never, created);
    if (!renamed && FolderRefuses(result))
        base.failurePlace = BaseFailurePlace::ReadOnlyFolder;
    if (!renamed)
        return {ChangeResult::NotDone, result != IoOk ? result : reopened};
    if (result == IoOk && reopened == IoOk)
        return {ChangeResult::Done, IoOk};
    return {ChangeResult::DoneDespite, result != IoOk ? result : reopened};
}

// Writes the record into slot n of a file of size bytes. A slot inside the file takes the
// date last, so until the record is whole the slot keeps its old date (a free slot stays
// free even when the program is killed between the two writes). On failure the old bytes
// are put back, or the file cut back to its length.
IoResult WriteSlot(BaseFile& base, int n, const BaseRecordBytes& bytes, int64_t size) {
    const int64_t offset = RecordOffset(n);
    const auto oldLength = std::size_t(std::clamp<int64_t>(size - offset, 0, BaseRecordSize));
    BaseRecordBytes old = {};
    if (IoResult read = ReadAt(base, offset, old.data(), oldLength); read != IoOk)
        return read;
    IoResult written = IoOk;
    if (oldLength < BaseRecordSize) {
        written = WriteAt(base, offset, bytes.data(), bytes.size());
    } else {
        constexpr std::size_t Body = BaseRecordOffset::Surname;
        written = WriteAt(base, offset + int64_t(Body), bytes.data() + Body, bytes.size() - Body);
        if (written == IoOk)
            written = WriteAt(base, offset, bytes.data(), Body);
    }
    if (written == IoOk)
        return IoOk;
    // The failure's code is the one shown; what the undoing meets is no news to the user.
    [[maybe_unused]] IoResult restored = WriteAt(base, offset, old.data(), oldLength);
    if (oldLength < BaseRecordSize) {
        [[maybe_unused]] IoResult cut = TruncateFile(base.file, size);
    }
    return written;
}

bool CrossesPage(int64_t from, int64_t size) {
    return from / PageBytes != (from + size - 1) / PageBytes;
}

// Whether a kill could leave slot n torn when it is written in place: a record added at the
// end must land whole, and in a slot inside the file the date, written last, must.
bool SlotWriteCouldTear(int n, int64_t size) {
    const int64_t offset = RecordOffset(n);
    if (offset + BaseRecordSize > size)
        return CrossesPage(offset, BaseRecordSize);
    return CrossesPage(offset, int64_t(BaseRecordOffset::Surname));
}

// The store written as a replacement of the whole file, for a slot that lies across a page.
ChangeOutcome StoreByReplacement(BaseFile& base, int n, const BaseRecordBytes& bytes) {
    std::vector<uint8_t> image;
    bool tooLarge = false;
    if (IoResult read = ReadOpenBaseImage(base, image, tooLarge); read != IoOk || tooLarge)
        return {tooLarge ? ChangeResult::TooLarge : ChangeResult::NotDone, read};
    const auto offset = std::size_t(RecordOffset(n));
    if (image.size() < offset + bytes.size())
        image.resize(offset + bytes.size());
    std::memcpy(image.data() + offset, bytes.data(), bytes.size());
    return ReplaceOpenBaseFile(base, image);
}

// Whether slot n of the file on disk holds the bytes, read through a handle of its own.
IoResult SlotHolds(BaseFile& base, int n, const BaseRecordBytes& bytes, bool& holds) {
    holds = false;
    FileHandle file;
    if (IoResult opened = OpenFile(file, base.path, FileAccess::Read); opened != IoOk)
        return opened;
    BaseRecordBytes found = {};
    std::size_t got = 0;
    IoResult read = ReadFileAt(file, RecordOffset(n), found.data(), found.size(), got);
    [[maybe_unused]] IoResult closed = CloseFile(file);
    if (read != IoOk)
        return read;
    holds = got == found.size() && found == bytes;
    return IoOk;
}

// A retry after a store of unknown outcome: whether that store did land, wherever the
// record stands now (a deletion since may have moved it down).
IoResult EarlierStoreLanded(BaseFile& base, int16_t last, const BaseRecordBytes& bytes,
                            bool& landed) {
    landed = false;
    if (!base.uncertain || base.uncertainRecord != bytes)
        return IoOk;
    return ScanBaseRecords(base, 0, last, [&](int16_t, BaseRecordSpan stored) {
        landed = std::equal(stored.begin(), stored.end(), bytes.begin());
        return !landed;
    });
}

// The store proper, the file open and locked and last its last live index. The record is
// reported stored exactly when it is in the file: a flush or close that fails after the
// write leaves the outcome open, and the slot is read back to settle it; when even that
// fails, the outcome is told as unknown and a retry looks for the record first.
StoreOutcome StoreAt(BaseFile& base, int16_t last, const BaseRecordBytes& bytes) {
    bool landed = false;
    if (IoResult looked = EarlierStoreLanded(base, last, bytes, landed); looked != IoOk) {
        [[maybe_unused]] IoResult closed = CloseHandle(base);
        return {StoreResult::NotStored, looked};
    }
    if (landed) {
        base.uncertain = false;
        IoResult closed = CloseHandle(base);
        return {closed == IoOk ? StoreResult::Stored : StoreResult::StoredDespite, closed};
    }
    const int slot = last + 1;
    int64_t size = 0;
    if (IoResult sized = BaseFileSize(base, size); sized != IoOk) {
        [[maybe_unused]] IoResult closed = CloseHandle(base);
        return {StoreResult::NotStored, sized};
    }
    if (SlotWriteCouldTear(slot, size) && !base.inPlaceOnly) {
        // Flushed before its rename: the replacement's outcome is known whatever fails.
        ChangeOutcome replaced = StoreByReplacement(base, slot, bytes);
        IoResult closed = CloseHandle(base);
        if (replaced.result == ChangeResult::TooLarge)
            return {StoreResult::TooLarge, IoOk};
        if (replaced.result == ChangeResult::NotDone)
            return {StoreResult::NotStored, base.changedUnderfoot ? IoLocked : replaced.code};
        base.uncertain = false;
        IoResult doubt = replaced.result == ChangeResult::Done ? closed : replaced.code;
        return {doubt == IoOk ? StoreResult::Stored : StoreResult::StoredDespite, doubt};
    }
    if (IoResult written = WriteSlot(base, slot, bytes, size); written != IoOk) {
        // Written in place and taken back.
        [[maybe_unused]] IoResult closed = CloseHandle(base);
        return {StoreResult::NotStored, written};
    }
    IoResult flushed = FlushFile(base.file);
    IoResult closed = CloseHandle(base);
    IoResult doubt = flushed != IoOk ? flushed : closed;
    if (doubt == IoOk) {
        base.uncertain = false;
        return {StoreResult::Stored, IoOk};
    }
    bool holds = false;
    if (IoResult checked = SlotHolds(base, slot, bytes, holds); checked != IoOk) {
        base.uncertain = true;
        base.uncertainRecord = bytes;
        return {StoreResult::Unknown, doubt};
    }
    base.uncertain = false;
    return {holds ? StoreResult::StoredDespite : StoreResult::NotStored, doubt};
}

// The lock of the kept file, taken and its handle refreshed: the start of every operation
// that writes.
IoResult LockAndRefresh(BaseFile& base, BaseLock& lock, FileLockKind kind) {
    IoResult locked = LockBase(lock, base.path, kind);
    base.failurePlace = lock.failedAt;
    if (locked != IoOk)
        return locked;
    bool reopened = false;
    return RefreshHandle(base, reopened);
}

// Deletion of record n with the file locked and last its last live record.
ChangeOutcome DeleteLocked(BaseFile& base, int16_t n, int16_t last) {
    std::vector<uint8_t> image;
    bool tooLarge = false;
    if (IoResult result = ReadOpenBaseImage(base, image, tooLarge); result != IoOk || tooLarge)
        return {tooLarge ? ChangeResult::TooLarge : ChangeResult::NotDone, result};
    // Records n+1..last move down by one; the slot at last keeps the former record last
    // (the deleted one itself when n = last) under the free-slot mark.
    uint8_t* at = image.data() + RecordOffset(n);
    std::memmove(at, at + BaseRecordSize, std::size_t(last - n) * BaseRecordSize);
    MarkFreeSlot(
        std::span<uint8_t, BaseRecordSize>(image.data() + RecordOffset(last), BaseRecordSize));
    return ReplaceOpenBaseFile(base, image);
}

ChangeOutcome RewriteInfoLocked(BaseFile& base, int16_t n, std::string_view info) {
    BaseRecord record;
    if (IoResult result = ReadBaseRecord(base, n, record); result != IoOk)
        return {ChangeResult::NotDone, result};
    std::vector<uint8_t> image;
    bool tooLarge = false;
    if (IoResult result = ReadOpenBaseImage(base, image, tooLarge); result != IoOk || tooLarge)
        return {tooLarge ? ChangeResult::TooLarge : ChangeResult::NotDone, result};
    record.info.Assign(info);
    BaseRecordBytes bytes = EncodeBaseRecord(record);
    std::memcpy(image.data() + RecordOffset(n), bytes.data(), bytes.size());
    return ReplaceOpenBaseFile(base, image);
}

// Whether record n, up to last, is still the one whose bytes were shown.
IoResult StillShown(BaseFile& base, int16_t n, const BaseRecordBytes& shown, int16_t& last,
                    bool& same) {
    same = false;
    if (IoResult scanned = LastLiveIndex(base, last); scanned != IoOk)
        return scanned;
    if (n < 0 || n > last)
        return IoOk;
    BaseRecordBytes found = {};
    if (IoResult read = ReadBaseRecords(base, n, 1, found.data()); read != IoOk)
        return read;
    same = found == shown;
    return IoOk;
}

} // namespace

bool IsFreeSlot(std::span<const uint8_t, BaseRecordSize> record) {
    // Exactly the eight characters: a longer date that starts with them is a damaged
    // record, not a slot to overwrite.
    std::string_view date(reinterpret_cast<const char*>(record.data()) + 1, FreeSlotMark.size());
    return record[BaseRecordOffset::Date] == FreeSlotMark.size() && date == FreeSlotMark;
}

void MarkFreeSlot(std::span<uint8_t, BaseRecordSize> record) {
    record[BaseRecordOffset::Date] = uint8_t(FreeSlotMark.size());
    std::memcpy(record.data() + 1, FreeSlotMark.data(), FreeSlotMark.size());
}

bool BaseIsOpen(const BaseFile& base) {
    return FileIsOpen(base.file);
}

IoResult OpenBaseFile(BaseFile& base, BaseCreation creation, bool& created) {
    base.failurePlace = BaseFailurePlace::Base;
    return OpenHandle(base, creation, created);
}

IoResult OpenBaseFile(BaseFile& base, BaseCreation creation) {
    base.failurePlace = BaseFailurePlace::Base;
    bool created = false;
    return OpenHandle(base, creation, created);
}

IoResult CloseBaseFile(BaseFile& base) {
    return CloseHandle(base);
}

IoResult OpenBaseFileAt(BaseFile& base, const std::string& path) {
    if (IoResult closed = CloseHandle(base); closed != IoOk)
        return closed;
    base.path = path;
    return OpenFile(base.file, path, FileAccess::Read);
}

IoResult CloseBaseFileAt(BaseFile& base) {
    return CloseHandle(base);
}

IoResult BaseFileLength(BaseFile& base, long long& length) {
    if (!FileIsOpen(base.file))
        return IoNotOpen;
    int64_t size = 0;
    if (IoResult result = BaseFileSize(base, size); result != IoOk)
        return result;
    length = size;
    return IoOk;
}

IoResult LastLiveIndex(BaseFile& base, int16_t& last) {
    if (!FileIsOpen(base.file))
        return IoNotOpen;
    int count = 0;
    if (IoResult result = RecordCount(base, count); result != IoOk)
        return result;
    last = -1;
    return ScanBaseRecordsFrom(base, 0, int16_t(count - 1), true,
                               [&](int16_t n, BaseRecordSpan bytes) {
                                   if (IsFreeSlot(bytes))
                                       return true;
                                   last = n;
                                   return false;
                               });
}

IoResult ReadBaseRecord(BaseFile& base, int16_t n, BaseRecord& record) {
    if (!FileIsOpen(base.file))
        return IoNotOpen;
    if (n < 0 || n >= MaxBaseRecords)
        return IoReadPastEnd;
    BaseRecordBytes bytes = {};
    if (IoResult result = ReadAt(base, RecordOffset(n), bytes.data(), bytes.size()); result != IoOk)
        return result;
    record = DecodeBaseRecord(bytes);
    return IoOk;
}

IoResult ReadBaseRecords(BaseFile& base, int16_t first, int count, uint8_t* bytes) {
    if (!FileIsOpen(base.file))
        return IoNotOpen;
    if (first < 0 || count < 0 || first + count > MaxBaseRecords)
        return IoReadPastEnd;
    return ReadAt(base, RecordOffset(first), bytes, std::size_t(count) * BaseRecordSize);
}

namespace {

// A change of a row the browser shows: under the lock, on the file as it now stands, and
// only when the record still holds the bytes the examiner saw.
template <typename Change>
ChangeOutcome ChangeShownRecord(BaseFile& base, int16_t n, const BaseRecordBytes& shown,
                                Change change) {
    if (!FileIsOpen(base.file))
        return {ChangeResult::NotDone, IoNotOpen};
    BaseLock lock;
    if (IoResult locked = LockAndRefresh(base, lock, FileLockKind::Exclusive); locked != IoOk)
        return {ChangeResult::NotDone, locked};
    ChangeOutcome outcome;
    for (int attempt = 0; attempt < ChangeAttempts; ++attempt) {
        int16_t last = -1;
        bool same = false;
        if (IoResult checked = StillShown(base, n, shown, last, same); checked != IoOk)
            return {ChangeResult::NotDone, checked};
        if (!same)
            return {ChangeResult::RecordMoved, IoOk};
        outcome = change(last);
        if (!base.changedUnderfoot)
            return outcome;
        // Made again from what the file holds now.
        bool reopened = false;
        if (IoResult refreshed = RefreshHandle(base, reopened); refreshed != IoOk)
            return {ChangeResult::NotDone, refreshed};
    }
    return {ChangeResult::NotDone, IoLocked};
}

} // namespace

ChangeOutcome DeleteShownRecord(BaseFile& base, int16_t n, const BaseRecordBytes& shown) {
    return ChangeShownRecord(base, n, shown,
                             [&base, n](int16_t last) { return DeleteLocked(base, n, last); });
}

ChangeOutcome RewriteShownInfo(BaseFile& base, int16_t n, const BaseRecordBytes& shown,
                               std::string_view info) {
    return ChangeShownRecord(
        base, n, shown, [&base, n, info](int16_t) { return RewriteInfoLocked(base, n, info); });
}

IoResult RefreshBaseFile(BaseFile& base, bool& reopened) {
    reopened = false;
    base.failurePlace = BaseFailurePlace::Base;
    if (!FileIsOpen(base.file))
        return IoNotOpen;
    BaseLock lock;
    if (IoResult locked = LockBase(lock, base.path, FileLockKind::Shared); locked != IoOk)
        return locked;
    return RefreshHandle(base, reopened);
}

// The lock of the kept file itself, on the file the name stands for once it is held (a
// replacement may have come between). Every store takes it, so that a store in a folder
// where no lock file can be made, which takes only this one, meets every other writer.
// Windows keeps even readers out of a locked byte, and its stores take the lock file's only.
IoResult LockKeptFileItself(BaseFile& base) {
#ifdef _WIN32
    static_cast<void>(base);
    return IoOk;
#else
    for (int attempt = 0; attempt < ChangeAttempts; ++attempt) {
        if (!FileIsOpen(base.file))
            return IoNotOpen;
        if (IoResult locked = LockFile(base.file, FileLockKind::Exclusive); locked != IoOk)
            return locked;
        bool reopened = false;
        if (IoResult refreshed = RefreshHandle(base, reopened); refreshed != IoOk || !reopened)
            return refreshed;
    }
    return IoLocked;
#endif
}

// Opens the file for a store, under the lock, on whatever file the name stands for then.
IoResult OpenLockedForStore(BaseFile& base, BaseLock& lock, BaseCreation creation) {
    bool created = false;
    if (!FileIsOpen(base.file)) {
        // Nothing is made, the lock file neither, before the caller knows there is no base.
        if (IoResult opened = OpenHandle(base, BaseCreation::Never, created);
            opened != IoOk && (opened != IoFileMissing || creation == BaseCreation::Never))
            return opened;
    }
    if (IoResult locked = LockBase(lock, base.path, FileLockKind::Exclusive); locked != IoOk) {
        base.failurePlace = lock.failedAt;
        if (base.failurePlace != BaseFailurePlace::ReadOnlyFolder || !FileIsOpen(base.file))
            return locked;
        // A folder only read: a store that appends needs no new file, and the lock of the
        // database file itself keeps every other writer out.
        IoResult own = LockKeptFileItself(base);
        if (own != IoOk)
            return own == IoNotOpen ? locked : own;
        base.inPlaceOnly = true;
        base.failurePlace = BaseFailurePlace::Base;
        return IoOk;
    }
    base.failurePlace = BaseFailurePlace::Base;
    IoResult result = IoOk;
    if (FileIsOpen(base.file)) {
        bool reopened = false;
        result = RefreshHandle(base, reopened);
    }
    if (result == IoFileMissing || (result == IoOk && !FileIsOpen(base.file)))
        result = OpenHandle(base, creation, created);
    if (result == IoOk)
        result = LockKeptFileItself(base);
    return result;
}

StoreOutcome StoreBaseRecord(BaseFile& base, const BaseRecord& record, BaseCreation creation) {
    BaseLock lock;
    base.inPlaceOnly = false;
    base.failurePlace = BaseFailurePlace::Base;
    IoResult result = OpenLockedForStore(base, lock, creation);
    if (result == IoFileMissing && creation == BaseCreation::Never)
        return {StoreResult::NoBase, result};
    int16_t last = -1;
    if (result == IoOk)
        result = LastLiveIndex(base, last);
    if (result == IoOk && last + 1 >= MaxBaseRecords) {
        [[maybe_unused]] IoResult closed = CloseHandle(base);
        return {StoreResult::BaseFull, IoOk};
    }
    if (result != IoOk) {
        // Nothing was written.
        [[maybe_unused]] IoResult closed = CloseHandle(base);
        return {StoreResult::NotStored, result};
    }
    return StoreAt(base, last, EncodeBaseRecord(record));
}

IoResult LockBase(BaseLock& lock, const std::string& path, FileLockKind kind) {
    UnlockBase(lock);
    lock.failedAt = BaseFailurePlace::Base;
    const std::string lockPath = ResolvedFileName(path) + std::string(BaseLockSuffix);
    IoResult opened = OpenFile(lock.file, lockPath, FileAccess::OpenHere);
    // A reader in a folder it may not write to reads without the lock: it changes nothing.
    if (opened != IoOk && kind == FileLockKind::Shared)
        return IoOk;
    if (opened != IoOk) {
        FileIdentity none;
        const bool noLockFile = IdentifyFileName(lockPath, none) == IoFileMissing;
        lock.failedAt = FolderRefuses(opened) && noLockFile ? BaseFailurePlace::ReadOnlyFolder
                                                            : BaseFailurePlace::LockFile;
        return opened;
    }
    IoResult locked = LockFile(lock.file, kind);
    if (locked != IoOk) {
        UnlockBase(lock);
        if (locked != IoLocked)
            lock.failedAt = BaseFailurePlace::LockFile;
        return locked;
    }
    if (kind == FileLockKind::Exclusive)
        RemoveOldTemporaries(ResolvedFileName(path));
    return IoOk;
}

BaseFailurePlace LastBaseFailurePlace(const BaseFile& base) {
    return base.failurePlace;
}

void UnlockBase(BaseLock& lock) {
    // Closing the handle releases its lock; a lock file that holds nothing loses nothing.
    [[maybe_unused]] IoResult closed = CloseFile(lock.file);
}
