// Writing buffered output out.
#include "tavtool/output.h"

#include <cerrno>
#include <unistd.h>

#include "platform/file.h"

// Needs size to be at least used. Pointers from an earlier Room are invalid afterwards.
void Output::Grow(std::size_t size) {
    std::unique_ptr<char[]> larger(new char[size]);
    if (used > 0)
        std::memcpy(larger.get(), buffer.get(), used);
    buffer = std::move(larger);
    capacity = size;
}

// Without a descriptor the text stays in the buffer.
IoResult Output::Flush() {
    if (fd < 0)
        return error;
    const char* from = buffer.get();
    std::size_t left = used;
    while (left > 0 && error == IoOk) {
        ssize_t n = ::write(fd, from, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? ResultOfErrno(errno) : IoSystemFailure;
            break;
        }
        from += n;
        left -= std::size_t(n);
    }
    // Emptied after a failure too: once error is set, later output is dropped and the buffer does
    // not pile up.
    used = 0;
    return error;
}
