// Files on Windows are binary unless asked otherwise, as on POSIX.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <io.h>
#include <iterator>
#include <string>

namespace {

// Writes CR LF, a lone LF and the byte 1A with no binary flag given, through both the descriptor
// calls and stdio, then reads the files back in explicit binary mode, so that any translation
// while writing shows up as different bytes.
std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BinaryMode, FilesAreBinaryWithoutAskingForIt) {
    int fd = _open("lines.txt", _O_WRONLY | _O_CREAT | _O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(_write(fd, "a\r\nb\n\x1A", 6u), 6);
    ASSERT_EQ(_close(fd), 0);
    EXPECT_EQ(FileBytes("lines.txt"), std::string("a\r\nb\n\x1A"));

    std::FILE* file = std::fopen("stream.txt", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("x\n", file);
    std::fclose(file);
    EXPECT_EQ(FileBytes("stream.txt"), "x\n");
}

} // namespace
