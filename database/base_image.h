// The database file for programs that take every record: read through in blocks, or read
// whole and replaced whole.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/base_record.h"
#include "common/io_result.h"

inline std::span<const uint8_t, BaseRecordSize> BaseRecordView(const uint8_t* record) {
    return std::span<const uint8_t, BaseRecordSize>(record, BaseRecordSize);
}

// A pass over the records in file order, a block of whole records at a time: the live ones
// (0 to the last live record, as the shell takes them), or every one an index can name.
struct BaseScan {
    int fd = -1;
    long long fileSize = 0;
    // Whole records an index can name (at most MaxBaseRecords).
    int records = 0;
    // The last record that is not a free slot, -1 when there is none; every record up to it
    // is live, whatever its date.
    int lastLive = -1;
    // The index of the first record of the next block, and the index the pass stops at.
    int next = 0;
    int end = 0;
    std::unique_ptr<uint8_t[]> block;

    BaseScan() = default;
    BaseScan(const BaseScan&) = delete;
    BaseScan& operator=(const BaseScan&) = delete;
    ~BaseScan();
};

// Opens the database file at path for a pass over its live records, finding the last one
// from the end; anything but a regular file is refused. Set end to records for all.
IoResult OpenBaseScan(BaseScan& scan, const std::string& path);
// The next block: count records from index first on, count 0 after the last one.
IoResult NextBaseBlock(BaseScan& scan, const uint8_t*& records, int& first, int& count);
// Calls visit(n, bytes) for every record left in the pass, in file order; a failed read ends
// it with its code.
template <typename Visit> IoResult VisitBaseRecords(BaseScan& scan, Visit&& visit) {
    const uint8_t* records = nullptr;
    for (int first = 0, count = 0;;) {
        if (IoResult result = NextBaseBlock(scan, records, first, count); result != IoOk)
            return result;
        if (count == 0)
            return IoOk;
        for (int i = 0; i < count; ++i, records += BaseRecordSize)
            visit(first + i, records);
    }
}

struct BaseImage {
    // The file's bytes: the records an index can name and what follows them, up to the
    // length of one record.
    std::vector<uint8_t> bytes;
    long long fileSize = 0;
    int records = 0;
    // The last record that is not a free slot, -1 when there is none.
    int lastLive = -1;
};

// Reads the database file at path whole. A missing file gives an empty image and IoOk when
// missingIsEmpty, otherwise IoFileMissing.
IoResult ReadBaseImage(const std::string& path, BaseImage& image, bool missingIsEmpty = false);
// The stored bytes of record n of the image.
const uint8_t* BaseImageRecord(const BaseImage& image, int n);
// Replaces the file at path by bytes as a whole: they are written beside it and renamed
// over it, so a failure at any point leaves the old file as it was.
IoResult ReplaceBaseFile(const std::string& path, const std::vector<uint8_t>& bytes);
