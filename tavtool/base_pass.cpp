// Opening the database file of a command: the file, its last live record and its length.
#include "tavtool/base_pass.h"

#include <algorithm>

#include "common/base_record.h"
#include "database/base_file.h"

OpenedBase::OpenedBase(const std::string& path) {
    result = OpenBaseFileAt(file, path);
    if (result == IoOk)
        result = LastLiveIndex(file, last);
    if (result == IoOk)
        result = BaseFileLength(file, length);
    records = int(std::min<long long>(length / BaseRecordSize, MaxBaseRecords));
}

OpenedBase::~OpenedBase() {
    // A file only read loses nothing when its close fails.
    [[maybe_unused]] IoResult closed = CloseBaseFileAt(file);
}
