// Reading a whole file, or standard input, into memory.
#include "tavtool/whole_file.h"

#include <cerrno>
#include <unistd.h>

#include "platform/file.h"

namespace {

IoResult ReadStandardInput(std::string& text) {
    char block[64 * 1024];
    for (;;) {
        ssize_t n = ::read(0, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ResultOfErrno(errno);
        if (n == 0)
            return IoOk;
        text.append(block, std::size_t(n));
    }
}

} // namespace

IoResult ReadWholeFile(const std::string& path, std::string& text) {
    if (path == "-")
        return ReadStandardInput(text);
    FileHandle file;
    if (IoResult opened = OpenFile(file, path, FileAccess::Read); opened != IoOk)
        return opened;
    int64_t size = 0;
    IoResult result = FileSize(file, size);
    if (result == IoOk) {
        const std::size_t start = text.size();
        text.resize(start + std::size_t(size));
        std::size_t got = 0;
        result = ReadFileAt(file, 0, text.data() + start, std::size_t(size), got);
        text.resize(start + got);
    }
    IoResult closed = CloseFile(file);
    return result != IoOk ? result : closed;
}
