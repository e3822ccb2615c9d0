// Reading a whole file, or standard input, into memory.
#include "tavtool/whole_file.h"

#include <cerrno>
#include <unistd.h>

#include "platform/file.h"

namespace {

// Appends a file or standard input to a string under a size limit. Input over the limit is told
// through tooLarge while the result stays IoOk, so a caller has to look at both.
IoResult ReadStandardInput(std::string& text, std::size_t limit, bool& tooLarge) {
    char block[64 * 1024];
    for (;;) {
        // Tested between reads, so text can pass limit by up to one block before reading stops.
        if (text.size() > limit) {
            tooLarge = true;
            return IoOk;
        }
        ssize_t n = ::read(0, block, sizeof block);
        // A signal broke off the read before any data came; it is simply repeated.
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

IoResult ReadWholeFile(const std::string& path, std::string& text, std::size_t limit,
                       bool& tooLarge) {
    tooLarge = false;
    if (path == "-")
        return ReadStandardInput(text, limit, tooLarge);
    FileHandle file;
    if (IoResult opened = OpenFile(file, path, FileAccess::Read); opened != IoOk)
        return opened;
    IoResult result = ReadWholeFile(file, text, int64_t(limit), OversizedFile::Refused);
    tooLarge = result == IoTooLarge;
    if (tooLarge)
        result = IoOk;
    IoResult closed = CloseFile(file);
    // An error of reading outranks one of closing.
    return result != IoOk ? result : closed;
}
