// The database file read whole, for programs that add many records at once (and replace the
// file whole with ReplaceWholeFile).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/base_record.h"
#include "common/io_result.h"

inline std::span<const uint8_t, BaseRecordSize> BaseRecordView(const uint8_t* record) {
    return std::span<const uint8_t, BaseRecordSize>(record, BaseRecordSize);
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
[[nodiscard]] IoResult ReadBaseImage(const std::string& path, BaseImage& image,
                                     bool missingIsEmpty = false);
// The stored bytes of record n of the image.
const uint8_t* BaseImageRecord(const BaseImage& image, int n);
