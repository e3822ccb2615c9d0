// Tests of the POSIX file calls as the Windows build gives them: binary mode, reads and
// writes at offsets, temporary folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Exercises the POSIX calls with real files in the current folder: bytes written without a binary
// flag, positioned reads and writes, and the making of temporary folders. Results are checked
// through the return values, errno and a separate binary read of the file. The errno checks
// directly follow the failing call, before another call can change it.
std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PosixShim, FilesAreBinaryWithoutAskingForIt) {
    int fd = ::open("lines.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    // Six bytes go in and six must be reported; the LF and the 1A are the ones a text mode would
    // treat specially.
    ASSERT_EQ(::write(fd, "a\r\nb\n\x1A", std::size_t(6)), 6);
    ASSERT_EQ(::close(fd), 0);
    EXPECT_EQ(FileBytes("lines.txt"), std::string("a\r\nb\n\x1A"));

    std::FILE* file = std::fopen("stream.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("x\n", file);
    std::fclose(file);
    EXPECT_EQ(FileBytes("stream.txt"), "x\n");
}

TEST(PosixShim, ReadsAndWritesAtOffsets) {
    int fd = ::open("records", O_RDWR | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pwrite(fd, "0123456789", 10, 0), 10);
    EXPECT_EQ(pwrite(fd, "AB", 2, 4), 2);
    // Past the end the file grows with zeros in between.
    EXPECT_EQ(pwrite(fd, "Z", 1, 12), 1);
    char buffer[16] = {};
    EXPECT_EQ(pread(fd, buffer, 3, 3), 3);
    // Offsets 4 and 5 were overwritten, so the three bytes from offset 3 are the old 3 and the new
    // AB.
    EXPECT_EQ(std::string(buffer, 3), "3AB");
    // Asking for 16 bytes of a 13-byte file gives a short count, not an error.
    EXPECT_EQ(pread(fd, buffer, 16, 0), 13);
    EXPECT_EQ(std::string(buffer, 13), std::string("0123AB6789\0\0Z", 13));
    EXPECT_EQ(pread(fd, buffer, 4, 13), 0) << "at the end";
    EXPECT_EQ(pread(fd, buffer, 4, -1), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(::ftruncate(fd, 5), 0);
    EXPECT_EQ(pread(fd, buffer, 16, 0), 5);
    ::close(fd);
    EXPECT_EQ(pread(fd, buffer, 1, 0), -1) << "closed";
    EXPECT_EQ(errno, EBADF);
}

TEST(PosixShim, MkdtempMakesANewFolderEachTime) {
    // Each call needs its own writable string, because mkdtemp puts the chosen name in place of
    // the X characters.
    std::string first = "work-XXXXXX", second = "work-XXXXXX";
    ASSERT_NE(mkdtemp(first.data()), nullptr);
    ASSERT_NE(mkdtemp(second.data()), nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_TRUE(std::filesystem::is_directory(second));
    // The template must end in six X characters; four are refused.
    std::string bad = "work-XXXX";
    EXPECT_EQ(mkdtemp(bad.data()), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

} // namespace
