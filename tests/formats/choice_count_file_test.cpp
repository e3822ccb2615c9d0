// The choice-count file: its exact bytes, damaged files, the whole write and the two bursts.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "formats/choice_count_file.h"
#include "tests/common/test_files.h"

namespace {

// Checks tav.dat, which holds 32 signed 16-bit counts in 64 bytes, through the encoder, the
// whole-file read and write, and the writer that fills the file in two halves. MixedCounts is the
// common sample: small values with -1 and both 16-bit limits among them, so a lost sign or a
// swapped byte shows. Tests either place raw bytes and read them as counts, or write counts and
// compare the bytes on disk.
ChoiceCounts MixedCounts() {
    ChoiceCounts counts = {};
    // The cycle of 7 does not divide 16, so the two rounds differ: record 0 holds 0 and record 16
    // holds 2. Swapped halves would be noticed.
    for (int k = 0; k < ChoiceCountRecords; ++k)
        counts[k] = int16_t(k % 7);
    counts[5] = -1;
    counts[20] = 32767;
    counts[31] = -32768;
    return counts;
}

// Builds the string byte by byte, so zero bytes are kept; a plain literal turned into a string
// would stop at the first one.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values)
        bytes += char(value);
    return bytes;
}

} // namespace

TEST(ChoiceCountFile, AllZeroCountsAreSixtyFourZeroBytes) {
    ASSERT_EQ(WriteChoiceCountFile({}), IoOk);
    EXPECT_EQ(ReadFileBytes("tav.dat"), std::string(64, '\0'));
    ChoiceCounts counts;
    // Filled with 9 first, so the zeros compared below must come from the file.
    counts.fill(9);
    ASSERT_EQ(ReadChoiceCountFile(counts), IoOk);
    EXPECT_EQ(counts, ChoiceCounts{});
}

TEST(ChoiceCountFile, RecordsAreLittleEndianAtTwiceTheirIndex) {
    ChoiceCounts counts = {};
    counts[0] = 6;       // main round, h liked
    counts[15] = 0x0102; // main round, m disliked
    counts[16] = -1;     // comparative round, h liked
    counts[31] = -32768;
    ChoiceCountBytes image = EncodeChoiceCounts(counts);
    std::string bytes(image.begin(), image.end());
    EXPECT_EQ(bytes.substr(0, 2), Bytes({0x06, 0x00}));
    EXPECT_EQ(bytes.substr(30, 2), Bytes({0x02, 0x01}));
    EXPECT_EQ(bytes.substr(32, 2), Bytes({0xFF, 0xFF}));
    EXPECT_EQ(bytes.substr(62, 2), Bytes({0x00, 0x80}));
    // Bytes 2 to 29 are records 1 to 14, which were left at 0: no neighbour spilled into them.
    EXPECT_EQ(bytes.substr(2, 28), std::string(28, '\0'));
}

TEST(ChoiceCountFile, RoundTripKeepsNegativeAndExtremeValues) {
    ASSERT_EQ(WriteChoiceCountFile(MixedCounts()), IoOk);
    ChoiceCounts counts = {};
    ASSERT_EQ(ReadChoiceCountFile(counts), IoOk);
    EXPECT_EQ(counts, MixedCounts());
}

TEST(ChoiceCountFile, DamagedFilesGiveTheirCodesAndLeaveTheCountsAlone) {
    struct Case {
        const char* name;
        std::size_t size; // bytes of a valid image kept; SIZE_MAX: no file at all
        IoResult expected;
    };
    // 32 bytes hold the 16 main-round records exactly, and 63 bytes lack only the high byte of
    // record 31. Both are refused whole, with no part of the counts handed over.
    const Case cases[] = {
        {"missing", SIZE_MAX, IoFileMissing},
        {"empty", 0, IoReadPastEnd},
        {"main round only", 32, IoReadPastEnd},
        {"last record cut", 63, IoReadPastEnd},
    };
    ChoiceCountBytes image = EncodeChoiceCounts(MixedCounts());
    for (const Case& c : cases) {
        std::filesystem::remove("tav.dat");
        if (c.size != SIZE_MAX)
            WriteFileBytes("tav.dat", std::string(image.begin(), image.begin() + long(c.size)));
        ChoiceCounts counts;
        counts.fill(4);
        EXPECT_EQ(ReadChoiceCountFile(counts), c.expected) << c.name;
        ChoiceCounts untouched;
        untouched.fill(4);
        EXPECT_EQ(counts, untouched) << c.name;
    }
}

TEST(ChoiceCountFile, LongerFileIsReadAsItsFirstThirtyTwoRecords) {
    ChoiceCountBytes image = EncodeChoiceCounts(MixedCounts());
    // Were the 40 extra bytes taken for records, each would read as 0x7F7F, or 32639.
    WriteFileBytes("tav.dat", std::string(image.begin(), image.end()) + std::string(40, '\x7F'));
    ChoiceCounts counts = {};
    ASSERT_EQ(ReadChoiceCountFile(counts), IoOk);
    EXPECT_EQ(counts, MixedCounts());
}

TEST(ChoiceCountFile, DirectoryInPlaceOfTheFileGivesTheSystemsCode) {
    std::filesystem::create_directory("tav.dat");
    ChoiceCounts counts = {};
    EXPECT_EQ(ReadChoiceCountFile(counts), IoNotRegularFile);
    EXPECT_EQ(WriteChoiceCountFile(counts), IoNotRegularFile);
}

TEST(ChoiceCountFile, WholeWriteReplacesALongerOldFile) {
    // The old file is 36 bytes longer than an image, so a write over its start alone would leave a
    // tail.
    WriteFileBytes("tav.dat", std::string(100, '\x55'));
    ASSERT_EQ(WriteChoiceCountFile(MixedCounts()), IoOk);
    ChoiceCountBytes image = EncodeChoiceCounts(MixedCounts());
    EXPECT_EQ(ReadFileBytes("tav.dat"), std::string(image.begin(), image.end()));
}

TEST(ChoiceCountFile, BurstsLeaveEmptyThenHalfThenWholeFile) {
    WriteFileBytes("tav.dat", std::string(64, '\x55'));
    ChoiceCountFile file;
    ASSERT_EQ(CreateChoiceCountFile(file), IoOk);
    // Creating the file empties it at once, before any burst: the 64 old bytes are already gone.
    EXPECT_EQ(ReadFileBytes("tav.dat"), "");

    ChoiceCountBytes image = EncodeChoiceCounts(MixedCounts());
    ASSERT_EQ(WriteMainRoundCounts(file, MixedCounts()), IoOk);
    // Records 0 to 15 are on disk while the file is still open for the second burst.
    EXPECT_EQ(ReadFileBytes("tav.dat"), std::string(image.begin(), image.begin() + 32));
    ChoiceCounts counts = {};
    EXPECT_EQ(ReadChoiceCountFile(counts), IoReadPastEnd);

    ASSERT_EQ(WriteComparativeCounts(file, MixedCounts()), IoOk);
    EXPECT_FALSE(FileIsOpen(file.file)) << "closed after record 31";
    EXPECT_EQ(ReadFileBytes("tav.dat"), std::string(image.begin(), image.end()));
    // The second burst closed the file, so repeating it is refused and a new run has to create the
    // file again.
    EXPECT_EQ(WriteComparativeCounts(file, MixedCounts()), IoNotOpen);
}

TEST(ChoiceCountFile, RunStoppedInTheMainRoundLeavesAnEmptyFile) {
    {
        ChoiceCountFile file;
        ASSERT_EQ(CreateChoiceCountFile(file), IoOk);
    }
    ChoiceCounts counts = {};
    EXPECT_EQ(ReadChoiceCountFile(counts), IoReadPastEnd);
    EXPECT_EQ(ReadFileBytes("tav.dat"), "");
}
