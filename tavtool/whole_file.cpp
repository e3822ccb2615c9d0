// Reading a whole file, or standard input, into memory.
#include "tavtool/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

IoResult ReadWholeFile(const std::string& path, std::string& text) {
    const bool standardInput = path == "-";
    int fd = standardInput ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? IoFileMissing : errno;
    IoResult result = IoOk;
    char block[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            result = errno;
        if (n <= 0)
            break;
        text.append(block, std::size_t(n));
    }
    if (!standardInput)
        ::close(fd);
    return result;
}
