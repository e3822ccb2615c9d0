// The append of many records: all or none, behind the last live record, under the lock, and
// refused for a file beyond the one size limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "database/base_image.h"
#include "tests/common/test_files.h"
#include "tests/support/base_fixture.h"

namespace {

using base_fixture::Bytes;
using base_fixture::LiveRecord;
using base_fixture::ReadFile;
using base_fixture::WriteFile;
namespace fs = std::filesystem;

using BaseAppendTest = base_fixture::BaseFileTest;

// Builds a base file from a number of live records, free slots and trailing bytes, appends to it
// with AppendBaseRecords, and compares both the returned outcome and the whole file with what is
// expected. Refusals are judged by the unchanged file as well as by the result. The wrapper gives
// the fixture's function a name of its own, because BaseImage is also a global type here.
std::string Image(int live, int free, std::size_t trailing = 0) {
    return base_fixture::BaseImage(live, free, trailing);
}

TEST_F(BaseAppendTest, RecordsGoOverTheFreeSlotsThenBehindAndTheFileIsReplacedWhole) {
    // The free slot and the 30 loose bytes both give way: the first new record takes index 2, the
    // second index 3, and the file ends at exactly four records.
    WriteFile(BaseFileName, Image(2, 1, 30));
    BaseFile base;
    const std::vector<BaseRecord> records = {LiveRecord(7), LiveRecord(8)};
    const AppendOutcome outcome = AppendBaseRecords(base, records);
    EXPECT_EQ(AppendResult::Appended, outcome.result);
    EXPECT_EQ(2, outcome.first);
    EXPECT_EQ(Image(2, 0) + Bytes(LiveRecord(7)) + Bytes(LiveRecord(8)), ReadFile(BaseFileName));
    EXPECT_TRUE(LeftoverTemporaryFiles().empty());
}

TEST_F(BaseAppendTest, WhatCannotBeAppendedWholeLeavesTheFileAsItWas) {
    struct Case {
        const char* name;
        std::string image;
        std::size_t records;
        AppendResult result;
    };
    // One place is left, so a single record would fit but two do not, and neither is written. An
    // empty list, in contrast, counts as appended.
    const std::string full = Image(MaxBaseRecords - 1, 0);
    const Case cases[] = {
        {"one record too many", full, 2, AppendResult::Full},
        {"no records", Image(1, 0), 0, AppendResult::Appended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(BaseFileName, c.image);
        BaseFile base;
        const std::vector<BaseRecord> records(c.records, LiveRecord(7));
        EXPECT_EQ(c.result, AppendBaseRecords(base, records).result);
        EXPECT_EQ(c.image, ReadFile(BaseFileName));
    }
}

TEST_F(BaseAppendTest, AFileBeyondTheSizeLimitIsRefusedUnread) {
    WriteFile(BaseFileName, "");
    // One byte over the limit is the smallest size to be refused.
    fs::resize_file(BaseFileName, std::uintmax_t(LargestBaseFileBytes) + 1); // sparse
    BaseFile base;
    EXPECT_EQ(AppendResult::TooLarge, AppendBaseRecords(base, {LiveRecord(7)}).result);
    EXPECT_EQ(std::uintmax_t(LargestBaseFileBytes) + 1, fs::file_size(BaseFileName));
    ::BaseImage image;
    EXPECT_EQ(IoTooLarge, ReadBaseImage(BaseFileName, image));
}

TEST_F(BaseAppendTest, ALockHeldElsewhereIsToldAndNothingIsWritten) {
    WriteFile(BaseFileName, Image(1, 0));
    BaseLock held;
    // A second lock object in the same process is enough to conflict with the append's own.
    ASSERT_EQ(IoOk, LockBase(held, BaseFileName, FileLockKind::Exclusive));
    BaseFile base;
    const AppendOutcome outcome = AppendBaseRecords(base, {LiveRecord(7)});
    EXPECT_EQ(AppendResult::LockFailed, outcome.result);
    // The result names the step that failed, and the code gives its reason.
    EXPECT_EQ(IoLocked, outcome.code);
    EXPECT_EQ(Image(1, 0), ReadFile(BaseFileName));
}

} // namespace
