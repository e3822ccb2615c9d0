// Tests of the file layer on Windows: regular files only, reads and writes at offsets, the
// replacing rename, the codes a user is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file.h"

namespace {

// Drives the file layer against real files in the current folder and checks both the codes it
// returns and the bytes left on disk. Put and Bytes use plain binary streams instead of the layer,
// so a translation made by the layer cannot cancel itself out between writing and reading. Both
// close their stream before returning, which leaves the name free for the rename and remove calls
// that follow.
std::string Bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

TEST(WindowsFile, OnlyRegularFilesOpen) {
    FileHandle file;
    EXPECT_EQ(OpenFile(file, "missing.dat", FileAccess::Read), IoFileMissing);
    // A missing parent folder gives the same code as a missing file, even in a mode that may
    // create the file.
    EXPECT_EQ(OpenFile(file, "no-folder/x.dat", FileAccess::OpenOrMake), IoFileMissing);
    std::filesystem::create_directory("folder");
    for (FileAccess access :
         {FileAccess::Read, FileAccess::Update, FileAccess::OpenOrMake, FileAccess::MakeEmpty})
        EXPECT_EQ(OpenFile(file, "folder", access), IoNotRegularFile);
    EXPECT_EQ(OpenFile(file, "NUL", FileAccess::Read), IoNotRegularFile);
    // The same handle went through every refused open above, and none of them may leave it open.
    EXPECT_FALSE(FileIsOpen(file));
}

TEST(WindowsFile, ReadsAndWritesAtOffsetsAndKeepsTheBytes) {
    FileHandle file;
    ASSERT_EQ(OpenFile(file, "base.dat", FileAccess::OpenOrMake), IoOk);
    EXPECT_EQ(WriteFileAt(file, 0, "0123456789", 10), IoOk);
    EXPECT_EQ(WriteFileAt(file, 4, "\r\n", 2), IoOk);
    // The file holds ten bytes here, so writing at 12 leaves a gap at offsets 10 and 11 and makes
    // the size 13.
    EXPECT_EQ(WriteFileAt(file, 12, "Z", 1), IoOk);
    char buffer[32] = {};
    std::size_t got = 0;
    EXPECT_EQ(ReadFileAt(file, 3, buffer, 4, got), IoOk);
    EXPECT_EQ(std::string(buffer, got), "3\r\n6");
    EXPECT_EQ(ReadFileAt(file, 0, buffer, sizeof buffer, got), IoOk);
    // The length is spelled out because the gap reads as zero bytes, which would otherwise end the
    // literal early.
    EXPECT_EQ(std::string(buffer, got), std::string("0123\r\n6789\0\0Z", 13));
    // Offset 13 is exactly the end: the read succeeds with a count of zero rather than failing.
    EXPECT_EQ(ReadFileAt(file, 13, buffer, 4, got), IoOk);
    EXPECT_EQ(got, 0u);
    int64_t size = 0;
    EXPECT_EQ(TruncateFile(file, 5), IoOk);
    EXPECT_EQ(FileSize(file, size), IoOk);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(FlushFile(file), IoOk);
    EXPECT_EQ(CloseFile(file), IoOk);
    // Cutting at 5 falls between the CR and the LF, so a lone CR must survive.
    EXPECT_EQ(Bytes("base.dat"), "0123\r");
    EXPECT_NE(ReadFileAt(file, 0, buffer, 1, got), IoOk) << "closed";
}

TEST(WindowsFile, MakeEmptyEmptiesAndUpdateKeeps) {
    Put("old.txt", "old content");
    FileHandle file;
    ASSERT_EQ(OpenFile(file, "old.txt", FileAccess::Update), IoOk);
    EXPECT_EQ(CloseFile(file), IoOk);
    EXPECT_EQ(Bytes("old.txt"), "old content");
    ASSERT_EQ(OpenFile(file, "old.txt", FileAccess::MakeEmpty), IoOk);
    EXPECT_EQ(CloseFile(file), IoOk);
    EXPECT_EQ(Bytes("old.txt"), "");
}

// Windows cannot put a name over a file that is open: the layer's users close it first.
TEST(WindowsFile, RenameReplacesAFileOfThatName) {
    Put("tav.dat", "old");
    Put("tav.dat.new", "new");
    EXPECT_EQ(RenameFile("tav.dat.new", "tav.dat"), IoOk);
    EXPECT_EQ(Bytes("tav.dat"), "new");
    EXPECT_FALSE(std::filesystem::exists("tav.dat.new"));
    EXPECT_EQ(RemoveFile("tav.dat"), IoOk);
    EXPECT_EQ(RemoveFile("tav.dat"), IoFileMissing);
}

TEST(WindowsFile, AReplacementLeavesTheOldContentUntilItIsCommitted) {
    Put("tav.RAB", "old report");
    ReplacementFile replacement;
    ASSERT_EQ(BeginReplacement(replacement, "tav.RAB"), IoOk);
    EXPECT_EQ(WriteFileAt(replacement.file, 0, "new", 3), IoOk);
    // The replacement is still open with its bytes written, yet the old name must show its old
    // content.
    EXPECT_EQ(Bytes("tav.RAB"), "old report");
    EXPECT_EQ(CommitReplacement(replacement), IoOk);
    EXPECT_EQ(Bytes("tav.RAB"), "new");
}

} // namespace
