// The CRLF text writer: lines gathered in an aligned block and written a block at a time.
#include "common/text_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Flush(TextWriter& writer) {
    const char* from = writer.pending.get();
    std::size_t left = writer.pendingBytes;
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
    writer.pendingBytes = 0;
}

void Append(TextWriter& writer, std::string_view text) {
    while (!text.empty() && writer.error == IoOk) {
        std::size_t room = TextWriterBlockBytes - writer.pendingBytes;
        std::size_t part = std::min(room, text.size());
        std::memcpy(writer.pending.get() + writer.pendingBytes, text.data(), part);
        writer.pendingBytes += part;
        text.remove_prefix(part);
        if (writer.pendingBytes == TextWriterBlockBytes)
            Flush(writer);
    }
}

} // namespace

TextWriter::~TextWriter() {
    CloseTextFile(*this);
}

IoResult CreateTextFile(TextWriter& writer, const std::string& path) {
    CloseTextFile(writer);
    writer.error = IoOk;
    writer.written = 0;
    writer.pendingBytes = 0;
    if (!writer.pending)
        writer.pending.reset(new (std::align_val_t(TextBlockAlignment)) char[TextWriterBlockBytes]);
    // The old content is overwritten and cut off at close rather than truncated at open:
    // ext4 flushes a file truncated to zero and rewritten when it closes, costing far
    // more than writing the report itself.
    writer.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (writer.fd < 0)
        return errno;
    struct stat status = {};
    writer.regular = ::fstat(writer.fd, &status) == 0 && S_ISREG(status.st_mode);
    writer.oldSize = writer.regular ? status.st_size : 0;
    return IoOk;
}

void WriteFileText(TextWriter& writer, std::string_view text) {
    if (writer.fd < 0 || writer.error != IoOk)
        return;
    Append(writer, text);
}

void WriteFileLine(TextWriter& writer, std::string_view line) {
    if (writer.fd < 0 || writer.error != IoOk)
        return;
    Append(writer, line);
    Append(writer, "\r\n");
}

IoResult CloseTextFile(TextWriter& writer) {
    if (writer.fd < 0)
        return writer.error;
    Flush(writer);
    // Cut off what is left of the old content, even behind a failed write.
    if (writer.regular && writer.oldSize > writer.written &&
        ::ftruncate(writer.fd, off_t(writer.written)) < 0 && writer.error == IoOk)
        writer.error = errno;
    if (::close(writer.fd) < 0 && writer.error == IoOk)
        writer.error = errno;
    writer.fd = -1;
    return writer.error;
}
