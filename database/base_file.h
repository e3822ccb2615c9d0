// The database file "tav.BAZ": fixed 177-byte records, live ones first, free slots behind.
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

inline constexpr const char* BaseFileName = "tav.BAZ";
// The date of a free slot.
inline constexpr std::string_view FreeSlotMark = "99999999";
// Record indices are signed 16-bit: records from this index on are never read or written.
inline constexpr int MaxBaseRecords = 32767;

// The one rule for free slots, shared by the scan, the store and the deletion: the date's
// length byte is 8 and its characters are "99999999".
bool IsFreeSlot(std::span<const uint8_t, BaseRecordSize> record);
void MarkFreeSlot(std::span<uint8_t, BaseRecordSize> record);

enum class MissingBasePolicy {
    CreateAndAnnounce, // the browser: create the file and say so
    AskBeforeCreate,   // a store: ask first, "НЕТ" creates nothing
};

// Opens "tav.BAZ" once and keeps it open (DatabaseOpen); true when it is open afterwards.
// A refused creation gives false; so does any failure, which is shown with its code.
bool OpenBaseFile(MissingBasePolicy policy);
// Closes the file if it is open and clears DatabaseOpen; a failure is shown with its code.
void CloseBaseFile();

// For programs that work on a database file of their choice: opens the file at path for
// reading, without a dialog and creating nothing, in place of "tav.BAZ". IoFileMissing
// when there is none; anything but a regular file is refused (IoNotRegularFile).
IoResult OpenBaseFileAt(const std::string& path);
// Closes the file and gives the result, for the same programs.
IoResult CloseBaseFileAt();
// The length of the open file in bytes, trailing bytes and records past the last index too.
IoResult BaseFileLength(long long& length);

// The index of the last record whose date is not the free-slot mark, -1 when none.
IoResult LastLiveIndex(int16_t& last);
// Record n of the open file; IoReadPastEnd for an index with no whole record.
IoResult ReadBaseRecord(int16_t n, BaseRecord& record);
// Reads count whole records from index first into bytes (count * 177 of them); fails with
// IoReadPastEnd when the file ends first, and for indices beyond the last one.
IoResult ReadBaseRecords(int16_t first, int count, uint8_t* bytes);

// Records first..last (never beyond the last index) in order, read in blocks that grow from
// 18 to 512 records; visit(n, bytes) gets each index and its stored bytes and returns
// false to stop. A failed read stops the scan with its code.
template <typename Visit> IoResult ScanBaseRecords(int16_t first, int16_t last, Visit visit) {
    constexpr int FirstBlock = 18, LargestBlock = 512;
    const int end = std::min(int(last), MaxBaseRecords - 1);
    std::vector<uint8_t> block;
    for (int n = first, blockRecords = FirstBlock; n <= end;
         blockRecords = std::min(2 * blockRecords, LargestBlock)) {
        const int count = std::min(blockRecords, end - n + 1);
        block.resize(std::size_t(count) * BaseRecordSize);
        if (IoResult result = ReadBaseRecords(int16_t(n), count, block.data()); result != IoOk)
            return result;
        for (int i = 0; i < count; ++i, ++n) {
            std::span<const uint8_t, BaseRecordSize> bytes(
                block.data() + std::size_t(i) * BaseRecordSize, BaseRecordSize);
            if (!visit(int16_t(n), bytes))
                return IoOk;
        }
    }
    return IoOk;
}

// Writes record n; n equal to the number of records adds one at the end. A failed
// addition leaves the file at its old length.
IoResult WriteBaseRecord(int16_t n, const BaseRecord& record);
// Removes live record n (0 <= n <= last): the later ones move down, the slot at last
// becomes free. newLast is last - 1. Nothing is written unless every record was read.
IoResult DeleteBaseRecord(int16_t n, int16_t last, int16_t& newLast);

// Stores the current examination behind the last live record and closes the file; clears
// ResultsUnsaved, SubjectEntered and ResultsReady. False, with the flags kept, when the
// examiner refuses to create the file or the store fails (the failure is shown).
bool AppendBaseRecord();
// Record n becomes the current examination, all of its fields.
IoResult LoadBaseRecord(int16_t n);
// Record n gets a new additional-information line, cut to its field.
IoResult RewriteBaseInfo(int16_t n, std::string_view info);

// Shows a failed operation on "tav.BAZ" with its code and waits for a key.
void ShowBaseError(IoResult code);
