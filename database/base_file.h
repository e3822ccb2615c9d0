// The database file "tav.BAZ": fixed 177-byte records, live ones first, free slots behind.
// The module stores and reads and says what happened; the screens that ask and tell are the
// callers' own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/base_record.h"
#include "common/cp866.h"
#include "common/io_result.h"
#include "platform/file.h"

inline constexpr const char* BaseFileName = "tav.BAZ";
// The date of a free slot.
inline constexpr std::string_view FreeSlotMark = "99999999";
// Record indices are signed 16-bit: records from this index on are never read or written.
inline constexpr int MaxBaseRecords = 32767;
// The one size limit: the largest valid database, every index a record and a partial one
// behind. A larger file is refused by every reader, never read into memory.
inline constexpr int64_t LargestBaseFileBytes =
    int64_t(MaxBaseRecords) * BaseRecordSize + BaseRecordSize - 1;

// The one rule for free slots, shared by the scan, the store and the deletion: the date's
// length byte is 8 and its characters are "99999999".
bool IsFreeSlot(std::span<const uint8_t, BaseRecordSize> record);
void MarkFreeSlot(std::span<uint8_t, BaseRecordSize> record);

enum class BaseCreation {
    Never,       // a missing file gives IoFileMissing and nothing is made
    WhenMissing, // a missing file is made empty
};

// Where the last failure of an operation on a database was met: in the database file, at its
// lock file (which cannot be opened or locked for a fault of its own), or in a folder where
// no new file can be made (the lock file is missing and cannot be made; a replacement
// cannot be written). A store that only appends works in such a folder all the same.
enum class BaseFailurePlace { Base, LockFile, ReadOnlyFolder };

// An open database: the file a program works on, passed to every call below. A program keeps
// as many as it likes; nothing of one is shared with another.
struct BaseFile {
    // The file's name; "tav.BAZ" in the working folder unless the program names another.
    std::string path = BaseFileName;
    FileHandle file;
    // A store whose outcome could not be told (the record written, then a flush or a close
    // failed and the slot could not be read back): a retry of the same record looks for it
    // in the whole file first, so that it never stores the record twice.
    bool uncertain = false;
    BaseRecordBytes uncertainRecord = {};
    BaseFailurePlace failurePlace = BaseFailurePlace::Base;
    // How the file stood when its image was read for a replacement, and its last whole
    // record then: the replacement takes effect only while the file still stands so.
    FileStamp imageStamp;
    BaseRecordBytes imageLastRecord = {};
    bool imageHasRecord = false;
    // The last replacement was given up because the file had changed since it was read.
    bool changedUnderfoot = false;
    // A store that holds the lock of the database file itself, for want of a lock file (a
    // folder only read): it writes in place and never replaces the file.
    bool inPlaceOnly = false;
};

// Where the last failure of an operation on the database was met.
BaseFailurePlace LastBaseFailurePlace(const BaseFile& base);

// Whether the file is open.
bool BaseIsOpen(const BaseFile& base);

// Opens the file at base.path once and keeps it open; created tells whether it was made now.
// A file open already is kept as it is.
[[nodiscard]] IoResult OpenBaseFile(BaseFile& base, BaseCreation creation, bool& created);
[[nodiscard]] IoResult OpenBaseFile(BaseFile& base, BaseCreation creation);
// Closes the file if it is open.
[[nodiscard]] IoResult CloseBaseFile(BaseFile& base);

// For programs that only read a database file of their choice: opens the file at path for
// reading, creating nothing, and makes it base.path. IoFileMissing when there is none;
// anything but a regular file is refused (IoNotRegularFile).
[[nodiscard]] IoResult OpenBaseFileAt(BaseFile& base, const std::string& path);
// Closes the file and gives the result, for the same programs.
[[nodiscard]] IoResult CloseBaseFileAt(BaseFile& base);
// The length of the open file in bytes, trailing bytes and records past the last index too.
[[nodiscard]] IoResult BaseFileLength(BaseFile& base, long long& length);

// The index of the last record whose date is not the free-slot mark, -1 when none.
[[nodiscard]] IoResult LastLiveIndex(BaseFile& base, int16_t& last);
// Record n of the open file; IoReadPastEnd for an index with no whole record.
[[nodiscard]] IoResult ReadBaseRecord(BaseFile& base, int16_t n, BaseRecord& record);
// Reads count whole records from index first into bytes (count * 177 of them); fails with
// IoReadPastEnd when the file ends first, and for indices beyond the last one.
[[nodiscard]] IoResult ReadBaseRecords(BaseFile& base, int16_t first, int count, uint8_t* bytes);

using BaseRecordSpan = std::span<const uint8_t, BaseRecordSize>;

// The one scan of the file: records first..last (never beyond the last index), forward or,
// when backward, from last down to first, read in blocks that grow from a screen's 18 rows
// to 512 records, so that a short look costs one small read and a long one about one
// sequential read. visit(n, bytes) gets each index and its stored bytes and returns false
// to stop. A failed read stops the scan with its code.
template <typename Visit>
IoResult ScanBaseRecordsFrom(BaseFile& base, int16_t first, int16_t last, bool backward,
                             Visit visit) {
    constexpr int FirstBlock = 18, LargestBlock = 512;
    const int low = first, high = std::min(int(last), MaxBaseRecords - 1);
    std::vector<uint8_t> block;
    for (int done = 0, blockRecords = FirstBlock; done < high - low + 1;
         blockRecords = std::min(2 * blockRecords, LargestBlock)) {
        const int count = std::min(blockRecords, high - low + 1 - done);
        const int start = backward ? high - done - count + 1 : low + done;
        block.resize(std::size_t(count) * BaseRecordSize);
        if (IoResult result = ReadBaseRecords(base, int16_t(start), count, block.data());
            result != IoOk)
            return result;
        for (int i = 0; i < count; ++i) {
            const int at = backward ? count - 1 - i : i;
            BaseRecordSpan bytes(block.data() + std::size_t(at) * BaseRecordSize, BaseRecordSize);
            if (!visit(int16_t(start + at), bytes))
                return IoOk;
        }
        done += count;
    }
    return IoOk;
}

template <typename Visit>
IoResult ScanBaseRecords(BaseFile& base, int16_t first, int16_t last, Visit visit) {
    return ScanBaseRecordsFrom(base, first, last, false, visit);
}

// The lock over a whole read-and-write of a database file, held on a file beside it
// (path + BaseLockSuffix) that no replacement touches, so that every program meets the same
// lock however often the database itself is replaced. Writers hold it exclusively, readers
// shared.
inline constexpr std::string_view BaseLockSuffix = ".lock";
struct BaseLock {
    FileHandle file;
    // Where a failure to take it was met: the lock file, or a folder that takes no new file.
    BaseFailurePlace failedAt = BaseFailurePlace::Base;
};
// Takes the lock without waiting: IoLocked while another program holds it. A shared lock
// that cannot be had for want of the lock file (a folder only read) is no lock, and IoOk.
[[nodiscard]] IoResult LockBase(BaseLock& lock, const std::string& path, FileLockKind kind);
// Also released when the lock goes out of scope.
void UnlockBase(BaseLock& lock);

// Makes the kept handle stand for the file that the name stands for now (another program
// may have replaced it); reopened tells that it did not, and what was read from it before is
// to be read again. IoFileMissing when the name leads nowhere any more.
[[nodiscard]] IoResult RefreshBaseFile(BaseFile& base, bool& reopened);

enum class ChangeResult {
    Done,        // the file holds the change
    DoneDespite, // the file holds the change, but a failure came after it (code)
    NotDone,     // the file is as it was (code; IoLocked while another program holds it)
    RecordMoved, // record n is no longer the one shown: nothing was changed
    TooLarge,    // the file is larger than any database can be: nothing was read or changed
};

struct ChangeOutcome {
    ChangeResult result = ChangeResult::NotDone;
    IoResult code = IoOk;
};

// The browser's deletion and edit: of record n only while it still holds the bytes shown,
// under the lock, on the file the name stands for now. A file larger than the largest valid
// database is refused, never read into memory.
ChangeOutcome DeleteShownRecord(BaseFile& base, int16_t n, const BaseRecordBytes& shown);
ChangeOutcome RewriteShownInfo(BaseFile& base, int16_t n, const BaseRecordBytes& shown,
                               std::string_view info);

enum class StoreResult {
    Stored,        // the record is in the file
    StoredDespite, // the record is in the file, but a failure was met on the way (code)
    NotStored,     // the file is as it was (code; IoLocked while another program holds it)
    Unknown,       // written, but neither the flush nor a look back could confirm it (code)
    BaseFull,      // every index holds a live record
    TooLarge,      // the file is larger than any database can be: nothing was changed
    NoBase,        // no file, and none was to be made
};

struct StoreOutcome {
    StoreResult result = StoreResult::NotStored;
    IoResult code = IoOk;
};

// Stores record behind the last live one and closes the file, holding the lock throughout.
// The outcome is exactly what the file holds: a record reported stored is there, one
// reported not stored is not. After an unknown outcome the same record stored again is
// first looked for in the whole file, and nothing is written when it is there.
StoreOutcome StoreBaseRecord(BaseFile& base, const BaseRecord& record, BaseCreation creation);
