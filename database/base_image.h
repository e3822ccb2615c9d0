// The whole database file in memory, for programs that take every record at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/base_record.h"
#include "common/io_result.h"

struct BaseImage {
    // The file's bytes, as far as an index can name records, with the bytes that follow
    // the last such record up to one record's length.
    std::vector<uint8_t> bytes;
    long long fileSize = 0;
    // Whole records an index can name (at most MaxBaseRecords).
    int records = 0;
    // The last record that is not a free slot, -1 when there is none.
    int lastLive = -1;
    // The file did not exist (the image is then empty).
    bool missing = false;
};

// Reads the database file at path. A missing file gives an empty image and IoOk when
// missingIsEmpty, otherwise IoFileMissing; anything but a regular file is refused.
IoResult ReadBaseImage(const std::string& path, BaseImage& image, bool missingIsEmpty = false);
// The stored bytes of record n of the image.
const uint8_t* BaseImageRecord(const BaseImage& image, int n);
inline std::span<const uint8_t, BaseRecordSize> BaseRecordView(const uint8_t* record) {
    return std::span<const uint8_t, BaseRecordSize>(record, BaseRecordSize);
}
// Replaces the file at path by bytes as a whole: they are written beside it and renamed
// over it, so a failure at any point leaves the old file as it was.
IoResult ReplaceBaseFile(const std::string& path, const std::vector<uint8_t>& bytes);
