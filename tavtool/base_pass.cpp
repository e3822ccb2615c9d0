// Opening the database file of a command: the file, its last live record and its length.
#include "tavtool/base_pass.h"

#include <algorithm>

#include "common/base_record.h"
#include "database/base_file.h"

OpenedBase::OpenedBase(const std::string& path) {
    result = OpenBaseFileAt(path);
    if (result == IoOk)
        result = LastLiveIndex(last);
    if (result == IoOk)
        result = BaseFileLength(length);
    records = int(std::min<long long>(length / BaseRecordSize, MaxBaseRecords));
}

OpenedBase::~OpenedBase() {
    // A file only read loses nothing when its close fails.
    [[maybe_unused]] IoResult closed = CloseBaseFileAt();
}
