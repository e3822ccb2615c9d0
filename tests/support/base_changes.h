// The browser's deletion and edit as tests make them: of record n as the file holds it now,
// so that the record shown is the one changed; the outcome as a code.
#pragma once

#include <string_view>

#include "common/io_result.h"
#include "database/base_file.h"

namespace base_changes {

// IoOk when the change is in the file; IoBadArgument when record n was not there to change.
inline IoResult CodeOfChange(const ChangeOutcome& outcome) {
    switch (outcome.result) {
    case ChangeResult::Done:
        return IoOk;
    case ChangeResult::RecordMoved:
        return IoBadArgument;
    case ChangeResult::TooLarge:
        return IoTooLarge;
    case ChangeResult::DoneDespite:
    case ChangeResult::NotDone:
        break;
    }
    return outcome.code;
}

// Record n's bytes as the browser's row holds them after a fresh look at the file the name
// stands for; zeros when there is none.
inline BaseRecordBytes ShownBytes(const BaseFile& base, int16_t n) {
    BaseRecordBytes bytes = {};
    BaseFile look;
    if (OpenBaseFileAt(look, base.path) == IoOk) {
        [[maybe_unused]] IoResult read = ReadBaseRecords(look, n, 1, bytes.data());
    }
    [[maybe_unused]] IoResult closed = CloseBaseFileAt(look);
    return bytes;
}

inline IoResult DeleteRecord(BaseFile& base, int16_t n) {
    return CodeOfChange(DeleteShownRecord(base, n, ShownBytes(base, n)));
}

inline IoResult RewriteInfo(BaseFile& base, int16_t n, std::string_view info) {
    return CodeOfChange(RewriteShownInfo(base, n, ShownBytes(base, n), info));
}

} // namespace base_changes
