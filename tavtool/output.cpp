// Writing buffered output out.
#include "tavtool/output.h"

#include <cerrno>
#include <unistd.h>

IoResult Output::Flush() {
    if (fd < 0)
        return error;
    const char* from = pending.data();
    std::size_t left = pending.size();
    while (left > 0 && error == IoOk) {
        ssize_t n = ::write(fd, from, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        from += n;
        left -= std::size_t(n);
    }
    pending.clear();
    return error;
}
