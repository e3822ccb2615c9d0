// The CP866 text-line reader: buffered reads, lines found with memchr, no copy for most lines.
#include "common/text_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t BufferBytes = 64 * 1024;
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfText = 26;

// Reads the next block; false when the text has no more characters.
bool Refill(TextReader& reader) {
    // The buffer is emptied before any early return, so a failed refill never leaves old
    // characters to be read again.
    reader.pos = 0;
    reader.end = 0;
    if (reader.fd < 0 || reader.physicalEnd || reader.stopped)
        return false;
    ssize_t n = 0;
    do {
        n = ::read(reader.fd, reader.buffer.data(), reader.buffer.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // A failed read ends the text just as the real end does; only reader.error tells the two
        // apart.
        if (n < 0)
            reader.error = errno;
        reader.physicalEnd = true;
        return false;
    }
    reader.end = std::size_t(n);
    // The first end mark cuts the block, and stopped prevents reads beyond it. When the mark is
    // the block's first byte, the result is still true with nothing available, which is why Fill
    // loops and tests again.
    if (const void* stop = std::memchr(reader.buffer.data(), EndOfText, reader.end)) {
        reader.end = std::size_t(static_cast<const char*>(stop) - reader.buffer.data());
        reader.stopped = true;
    }
    return true;
}

// Makes at least one character available; false at the end of the text.
bool Fill(TextReader& reader) {
    for (;;) {
        // The line feed after a carriage return is dropped here, not when the line is found,
        // because it may be the first byte of the next block. Just one is dropped, and a line feed
        // elsewhere stays in the text.
        if (reader.pos < reader.end && reader.skipLineFeed) {
            reader.skipLineFeed = false;
            if (reader.buffer[reader.pos] == LineFeed)
                ++reader.pos;
        }
        if (reader.pos < reader.end)
            return true;
        if (!Refill(reader))
            return false;
    }
}

void AppendCut(std::string& line, const char* from, std::size_t size, std::size_t maxLength) {
    if (line.size() < maxLength)
        line.append(from, std::min(size, maxLength - line.size()));
}

} // namespace

TextReader::~TextReader() {
    CloseTextFile(*this);
}

IoResult OpenTextFile(TextReader& reader, const std::string& path) {
    CloseTextFile(reader);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? IoFileMissing : errno;
    reader.fd = fd;
    reader.error = IoOk;
    reader.buffer.resize(BufferBytes);
    return RewindTextFile(reader);
}

IoResult RewindTextFile(TextReader& reader) {
    if (reader.fd < 0)
        return EBADF;
    if (::lseek(reader.fd, 0, SEEK_SET) < 0)
        return errno;
    reader.pos = reader.end = 0;
    reader.physicalEnd = reader.stopped = reader.skipLineFeed = false;
    return IoOk;
}

void CloseTextFile(TextReader& reader) {
    if (reader.fd >= 0)
        ::close(reader.fd);
    reader.fd = -1;
    reader.pos = reader.end = 0;
}

bool TextEnded(TextReader& reader) {
    return !Fill(reader);
}

// The view points into the buffer or into carry, so it holds only until the reader is next used.
// For "AB", CR, LF, "CD" the first call gives "AB", the second skips the LF and gives "CD", the
// third returns false.
bool NextTextLine(TextReader& reader, std::string_view& line, std::size_t maxLength) {
    line = {};
    if (!Fill(reader))
        return false;
    bool overrun = false;
    reader.carry.clear();
    for (;;) {
        const char* from = reader.buffer.data() + reader.pos;
        std::size_t left = reader.end - reader.pos;
        const auto* cr = static_cast<const char*>(std::memchr(from, CarriageReturn, left));
        std::size_t size = cr ? std::size_t(cr - from) : left;
        if (cr) {
            // The position moves past the whole line even when maxLength cuts it, so the excess
            // never turns up as another line.
            reader.pos += size + 1;
            reader.skipLineFeed = true;
            if (!overrun) {
                line = std::string_view(from, std::min(size, maxLength));
                return true;
            }
            AppendCut(reader.carry, from, size, maxLength);
            line = reader.carry;
            return true;
        }
        // The line runs on into the next block, or ends with the text.
        AppendCut(reader.carry, from, size, maxLength);
        overrun = true;
        reader.pos = reader.end;
        // Text that ends without a carriage return still counts as a line, since Fill found at
        // least one character at the start.
        if (!Refill(reader)) {
            line = reader.carry;
            return true;
        }
    }
}

bool ReadTextLine(TextReader& reader, std::string& line, std::size_t maxLength) {
    std::string_view view;
    bool read = NextTextLine(reader, view, maxLength);
    line.assign(view);
    return read;
}
