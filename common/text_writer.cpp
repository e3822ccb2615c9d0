// The CRLF text writer: lines gathered in memory and written in large blocks.
#include "common/text_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t FlushBytes = 64 * 1024;

void Flush(TextWriter& writer) {
    const char* from = writer.pending.data();
    std::size_t left = writer.pending.size();
    while (left > 0 && writer.error == IoOk) {
        ssize_t n = ::write(writer.fd, from, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            writer.error = n < 0 ? errno : EIO;
            break;
        }
        from += n;
        left -= std::size_t(n);
        writer.written += n;
    }
    writer.pending.clear();
}

} // namespace

TextWriter::~TextWriter() {
    CloseTextFile(*this);
}

IoResult CreateTextFile(TextWriter& writer, const std::string& path) {
    CloseTextFile(writer);
    writer.error = IoOk;
    writer.written = 0;
    // The old content is overwritten and cut off at close rather than truncated at open:
    // ext4 flushes a file truncated to zero and rewritten when it closes, costing far
    // more than writing the report itself.
    writer.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (writer.fd < 0)
        return errno;
    struct stat status = {};
    writer.regular = ::fstat(writer.fd, &status) == 0 && S_ISREG(status.st_mode);
    return IoOk;
}

void WriteFileText(TextWriter& writer, std::string_view text) {
    if (writer.fd < 0 || writer.error != IoOk)
        return;
    writer.pending.append(text);
    if (writer.pending.size() >= FlushBytes)
        Flush(writer);
}

void WriteFileLine(TextWriter& writer, std::string_view line) {
    if (writer.fd < 0 || writer.error != IoOk)
        return;
    writer.pending.append(line).append("\r\n");
    if (writer.pending.size() >= FlushBytes)
        Flush(writer);
}

IoResult CloseTextFile(TextWriter& writer) {
    if (writer.fd < 0)
        return writer.error;
    Flush(writer);
    // Cut off what is left of the old content, even behind a failed write.
    if (writer.regular && ::ftruncate(writer.fd, off_t(writer.written)) < 0 && writer.error == IoOk)
        writer.error = errno;
    if (::close(writer.fd) < 0 && writer.error == IoOk)
        writer.error = errno;
    writer.fd = -1;
    return writer.error;
}
