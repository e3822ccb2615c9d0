// The database file: opening, the scan for the last live record, reading, writing,
// deleting and the store of a record, each saying what happened.
#include "database/base_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/exam_state.h"
#include "platform/file.h"

namespace {

// The system copies a write into the file a page at a time, and a process killed meanwhile
// stops only between pages: a write that stays inside one page lands whole or not at all.
constexpr int64_t PageBytes = 4096;

struct {
    FileHandle file;
    // A store whose outcome could not be told (the record written, then a flush or a close
    // failed and the slot could not be read back): a retry of the same examination looks
    // there first, so that it never stores the record twice.
    int uncertainSlot = -1;
    BaseRecordBytes uncertainRecord = {};
} baseFile = {};

int64_t RecordOffset(int n) {
    return int64_t(n) * BaseRecordSize;
}

IoResult BaseFileSize(int64_t& size) {
    return FileSize(baseFile.file, size);
}

// Whole records only, and no more than an index can name.
IoResult RecordCount(int& count) {
    int64_t size = 0;
    if (IoResult result = BaseFileSize(size); result != IoOk)
        return result;
    count = int(std::min<int64_t>(size / BaseRecordSize, MaxBaseRecords));
    return IoOk;
}

// Reads exactly size bytes at offset; IoReadPastEnd when the file ends first.
IoResult ReadAt(int64_t offset, uint8_t* bytes, std::size_t size) {
    std::size_t got = 0;
    if (IoResult result = ReadFileAt(baseFile.file, offset, bytes, size, got); result != IoOk)
        return result;
    return got == size ? IoOk : IoReadPastEnd;
}

IoResult WriteAt(int64_t offset, const uint8_t* bytes, std::size_t size) {
    return WriteFileAt(baseFile.file, offset, bytes, size);
}

IoResult CloseHandle() {
    ExamState.DatabaseOpen = false;
    return CloseFile(baseFile.file);
}

// Opens the file, or creates it when the caller says so.
IoResult OpenHandle(BaseCreation creation, bool& created) {
    created = false;
    if (FileIsOpen(baseFile.file)) {
        ExamState.DatabaseOpen = true;
        return IoOk;
    }
    IoResult opened = OpenFile(baseFile.file, BaseFileName, FileAccess::Update);
    if (opened == IoFileMissing && creation == BaseCreation::WhenMissing) {
        // Made only when missing: a file that appeared meanwhile keeps its records.
        opened = OpenFile(baseFile.file, BaseFileName, FileAccess::OpenOrMake);
        created = opened == IoOk;
    }
    ExamState.DatabaseOpen = opened == IoOk;
    return opened;
}

// The open file's bytes as they stand, bytes behind the last whole record included.
IoResult ReadOpenBaseImage(std::vector<uint8_t>& image) {
    int64_t size = 0;
    if (IoResult result = BaseFileSize(size); result != IoOk)
        return result;
    image.resize(std::size_t(size));
    return ReadAt(0, image.data(), image.size());
}

// Puts image in the file's place: written beside it, flushed and renamed over it, so that a
// failure at any step leaves the old file whole. The handle is given up first, so that
// what its close reports is heard before anything changes; afterwards it is taken again on
// whichever file now has the name.
IoResult ReplaceOpenBaseFile(const std::vector<uint8_t>& image) {
    IoResult result = CloseFile(baseFile.file);
    if (result == IoOk)
        result = ReplaceWholeFile(BaseFileName, image.data(), image.size());
    IoResult reopened = OpenFile(baseFile.file, BaseFileName, FileAccess::Update);
    ExamState.DatabaseOpen = reopened == IoOk;
    return result != IoOk ? result : reopened;
}

// Writes the record into slot n of a file of size bytes. A slot inside the file takes the
// date last, so until the record is whole the slot keeps its old date (a free slot stays
// free even when the program is killed between the two writes). On failure the old bytes
// are put back, or the file cut back to its length.
IoResult WriteSlot(int n, const BaseRecordBytes& bytes, int64_t size) {
    const int64_t offset = RecordOffset(n);
    const auto oldLength = std::size_t(std::clamp<int64_t>(size - offset, 0, BaseRecordSize));
    BaseRecordBytes old = {};
    if (IoResult read = ReadAt(offset, old.data(), oldLength); read != IoOk)
        return read;
    IoResult written = IoOk;
    if (oldLength < BaseRecordSize) {
        written = WriteAt(offset, bytes.data(), bytes.size());
    } else {
        constexpr std::size_t Body = BaseRecordOffset::Surname;
        written = WriteAt(offset + int64_t(Body), bytes.data() + Body, bytes.size() - Body);
        if (written == IoOk)
            written = WriteAt(offset, bytes.data(), Body);
    }
    if (written == IoOk)
        return IoOk;
    // The failure's code is the one shown; what the undoing meets is no news to the user.
    [[maybe_unused]] IoResult restored = WriteAt(offset, old.data(), oldLength);
    if (oldLength < BaseRecordSize) {
        [[maybe_unused]] IoResult cut = TruncateFile(baseFile.file, size);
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
IoResult StoreByReplacement(int n, const BaseRecordBytes& bytes) {
    std::vector<uint8_t> image;
    if (IoResult read = ReadOpenBaseImage(image); read != IoOk)
        return read;
    const auto offset = std::size_t(RecordOffset(n));
    if (image.size() < offset + bytes.size())
        image.resize(offset + bytes.size());
    std::memcpy(image.data() + offset, bytes.data(), bytes.size());
    return ReplaceOpenBaseFile(image);
}

// Whether slot n of the file on disk holds the bytes, read through a handle of its own.
IoResult SlotHolds(int n, const BaseRecordBytes& bytes, bool& holds) {
    holds = false;
    FileHandle file;
    if (IoResult opened = OpenFile(file, BaseFileName, FileAccess::Read); opened != IoOk)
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

// A retry after a store of unknown outcome: whether that store did land as record last.
bool EarlierStoreLanded(int16_t last, const BaseRecordBytes& bytes) {
    if (baseFile.uncertainSlot < 0 || baseFile.uncertainSlot != last ||
        baseFile.uncertainRecord != bytes)
        return false;
    BaseRecordBytes found = {};
    return ReadAt(RecordOffset(last), found.data(), found.size()) == IoOk && found == bytes;
}

// The store proper, the file open and last its last live index. The record is reported
// stored exactly when it is in the file: a flush or close that fails after the write leaves
// the outcome open, and the slot is read back to settle it.
StoreOutcome StoreAt(int16_t last, const BaseRecordBytes& bytes) {
    if (EarlierStoreLanded(last, bytes)) {
        baseFile.uncertainSlot = -1;
        IoResult closed = CloseHandle();
        return {closed == IoOk ? StoreResult::Stored : StoreResult::StoredDespite, closed};
    }
    const int slot = last + 1;
    int64_t size = 0;
    IoResult written = BaseFileSize(size);
    const bool replacing = written == IoOk && SlotWriteCouldTear(slot, size);
    if (written == IoOk)
        written = replacing ? StoreByReplacement(slot, bytes) : WriteSlot(slot, bytes, size);
    if (written != IoOk && !replacing) {
        // Written in place and taken back.
        [[maybe_unused]] IoResult closed = CloseHandle();
        return {StoreResult::NotStored, written};
    }
    // A replacement that failed may have failed after its rename; it was flushed before.
    IoResult flushed = written != IoOk || replacing ? written : FlushFile(baseFile.file);
    IoResult closed = CloseHandle();
    IoResult doubt = flushed != IoOk ? flushed : closed;
    if (doubt == IoOk) {
        baseFile.uncertainSlot = -1;
        return {StoreResult::Stored, IoOk};
    }
    bool holds = false;
    if (IoResult checked = SlotHolds(slot, bytes, holds); checked != IoOk) {
        baseFile.uncertainSlot = slot;
        baseFile.uncertainRecord = bytes;
        return {StoreResult::NotStored, doubt};
    }
    baseFile.uncertainSlot = -1;
    return {holds ? StoreResult::StoredDespite : StoreResult::NotStored, doubt};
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

IoResult OpenBaseFile(BaseCreation creation, bool& created) {
    return OpenHandle(creation, created);
}

IoResult OpenBaseFile(BaseCreation creation) {
    bool created = false;
    return OpenHandle(creation, created);
}

IoResult CloseBaseFile() {
    return CloseHandle();
}

IoResult OpenBaseFileAt(const std::string& path) {
    if (IoResult closed = CloseHandle(); closed != IoOk)
        return closed;
    if (IoResult opened = OpenFile(baseFile.file, path, FileAccess::Read); opened != IoOk)
        return opened;
    ExamState.DatabaseOpen = true;
    return IoOk;
}

IoResult CloseBaseFileAt() {
    return CloseHandle();
}

IoResult BaseFileLength(long long& length) {
    if (!FileIsOpen(baseFile.file))
        return IoNotOpen;
    int64_t size = 0;
    if (IoResult result = BaseFileSize(size); result != IoOk)
        return result;
    length = size;
    return IoOk;
}

IoResult LastLiveIndex(int16_t& last) {
    if (!FileIsOpen(baseFile.file))
        return IoNotOpen;
    int count = 0;
    if (IoResult result = RecordCount(count); result != IoOk)
        return result;
    last = -1;
    return ScanBaseRecordsFrom(0, int16_t(count - 1), true, [&](int16_t n, BaseRecordSpan bytes) {
        if (IsFreeSlot(bytes))
            return true;
        last = n;
        return false;
    });
}

IoResult ReadBaseRecord(int16_t n, BaseRecord& record) {
    if (!FileIsOpen(baseFile.file))
        return IoNotOpen;
    if (n < 0 || n >= MaxBaseRecords)
        return IoReadPastEnd;
    BaseRecordBytes bytes = {};
    if (IoResult result = ReadAt(RecordOffset(n), bytes.data(), bytes.size()); result != IoOk)
        return result;
    record = DecodeBaseRecord(bytes);
    return IoOk;
}

IoResult ReadBaseRecords(int16_t first, int count, uint8_t* bytes) {
    if (!FileIsOpen(baseFile.file))
        return IoNotOpen;
    if (first < 0 || count < 0 || first + count > MaxBaseRecords)
        return IoReadPastEnd;
    return ReadAt(RecordOffset(first), bytes, std::size_t(count) * BaseRecordSize);
}

IoResult WriteBaseRecord(int16_t n, const BaseRecord& record) {
    if (!FileIsOpen(baseFile.file))
        return IoNotOpen;
    int64_t size = 0;
    if (IoResult result = BaseFileSize(size); result != IoOk)
        return result;
    int count = int(size / BaseRecordSize);
    if (n < 0 || n > count)
        return IoBadArgument;
    if (n >= MaxBaseRecords)
        return IoTooLarge;
    return WriteSlot(n, EncodeBaseRecord(record), size);
}

IoResult DeleteBaseRecord(int16_t n, int16_t last, int16_t& newLast) {
    if (!FileIsOpen(baseFile.file))
        return IoNotOpen;
    int count = 0;
    if (IoResult result = RecordCount(count); result != IoOk)
        return result;
    if (n < 0 || n > last || last >= count)
        return IoBadArgument;
    std::vector<uint8_t> image;
    if (IoResult result = ReadOpenBaseImage(image); result != IoOk)
        return result;
    // Records n+1..last move down by one; the slot at last keeps the former record last
    // (the deleted one itself when n = last) under the free-slot mark.
    uint8_t* at = image.data() + RecordOffset(n);
    std::memmove(at, at + BaseRecordSize, std::size_t(last - n) * BaseRecordSize);
    MarkFreeSlot(
        std::span<uint8_t, BaseRecordSize>(image.data() + RecordOffset(last), BaseRecordSize));
    if (IoResult result = ReplaceOpenBaseFile(image); result != IoOk)
        return result;
    newLast = int16_t(last - 1);
    return IoOk;
}

StoreOutcome StoreBaseRecord(const BaseRecord& record, BaseCreation creation) {
    bool created = false;
    IoResult result = OpenHandle(creation, created);
    if (result == IoFileMissing && creation == BaseCreation::Never)
        return {StoreResult::NoBase, result};
    int16_t last = -1;
    if (result == IoOk)
        result = LastLiveIndex(last);
    if (result == IoOk && last + 1 >= MaxBaseRecords) {
        [[maybe_unused]] IoResult closed = CloseHandle();
        return {StoreResult::BaseFull, IoOk};
    }
    if (result != IoOk) {
        // Nothing was written.
        [[maybe_unused]] IoResult closed = CloseHandle();
        return {StoreResult::NotStored, result};
    }
    return StoreAt(last, EncodeBaseRecord(record));
}

IoResult LoadBaseRecord(int16_t n) {
    return ReadBaseRecord(n, ExamState.Current);
}

IoResult RewriteBaseInfo(int16_t n, std::string_view info) {
    BaseRecord record;
    if (IoResult result = ReadBaseRecord(n, record); result != IoOk)
        return result;
    std::vector<uint8_t> image;
    if (IoResult result = ReadOpenBaseImage(image); result != IoOk)
        return result;
    record.info.Assign(info);
    BaseRecordBytes bytes = EncodeBaseRecord(record);
    std::memcpy(image.data() + RecordOffset(n), bytes.data(), bytes.size());
    return ReplaceOpenBaseFile(image);
}
