// The database file read whole, for programs that add many records at once, and the append
// of many records as one replacement of the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/base_record.h"
#include "common/io_result.h"
#include "database/base_file.h"

inline std::span<const uint8_t, BaseRecordSize> BaseRecordView(const uint8_t* record) {
    return std::span<const uint8_t, BaseRecordSize>(record, BaseRecordSize);
}

struct BaseImage {
    // The file's bytes, a partial record behind the last whole one included.
    std::vector<uint8_t> bytes;
    long long fileSize = 0;
    int records = 0;
    // The last record that is not a free slot, -1 when there is none.
    int lastLive = -1;
};

// Reads the database file at path whole. A missing file gives an empty image and IoOk when
// missingIsEmpty, otherwise IoFileMissing; a file larger than LargestBaseFileBytes is
// refused with IoTooLarge, nothing of it read.
[[nodiscard]] IoResult ReadBaseImage(const std::string& path, BaseImage& image,
                                     bool missingIsEmpty = false);
// The stored bytes of record n of the image.
const uint8_t* BaseImageRecord(const BaseImage& image, int n);

enum class AppendResult {
    Appended,        // every record is in the file
    AppendedDespite, // every record is in the file, but a failure came after it (code)
    LockFailed,      // the lock could not be had (code; IoLocked while another program holds it)
    ReadFailed,      // the file could not be read (code)
    TooLarge,        // the file holds more records than an index can name
    Full,            // the records would not fit behind the last live one
    WriteFailed,     // the file could not be replaced (code; where, LastBaseFailurePlace)
    NotWritable,     // the user may not write the file, and so may not replace it (code)
};

struct AppendOutcome {
    AppendResult result = AppendResult::WriteFailed;
    IoResult code = IoOk;
    // The index of the first record appended, the last live one's + 1.
    int first = 0;
};

// Appends records behind the last live record of the file at base.path, all or none, as one
// replacement of the whole file, holding the lock from the read to the replacement; the lock
// is not waited for (RetryWhileLocked does that). The replacement takes effect only while the
// file stands as it was read (a share without working locks may let another program write it
// meanwhile): otherwise LockFailed with IoLocked, for the wait to read it again. A missing file is
// made. Every outcome but Appended and AppendedDespite leaves the file as it was. No records: the
// file is read and checked, and left as it is.
AppendOutcome AppendBaseRecords(BaseFile& base, const std::vector<BaseRecord>& records);
