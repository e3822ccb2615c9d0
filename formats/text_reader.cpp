// The CP866 text-line reader: block reads, lines found with memchr, no copy for most lines.
#include "formats/text_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfText = 26;

// Reads the next block, cut at a character 26; false when the text has no more characters.
bool Refill(TextReader& reader) {
    reader.pos = 0;
    reader.end = 0;
    if (!FileIsOpen(reader.file) || reader.physicalEnd || reader.stopped || reader.error != IoOk)
        return false;
    char* block = reader.buffer.data();
    std::size_t got = 0;
    IoResult result = ReadFileAt(reader.file, reader.offset, block, TextBlockBytes, got);
    if (result != IoOk || got == 0) {
        reader.error = result;
        reader.physicalEnd = true;
        return false;
    }
    reader.offset += int64_t(got);
    reader.end = got;
    if (const void* stop = std::memchr(block, EndOfText, reader.end)) {
        reader.end = std::size_t(static_cast<const char*>(stop) - block);
        reader.stopped = true;
    }
    return true;
}

// Makes at least one character available; false at the end of the text.
bool Fill(TextReader& reader) {
    for (;;) {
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

// Whether the character at k begins a line, for a block scanned from the line start from.
bool AtLineStart(const char* block, std::size_t from, std::size_t k) {
    if (k == from || block[k - 1] == CarriageReturn)
        return true;
    return block[k - 1] == LineFeed && k - 1 > from && block[k - 2] == CarriageReturn;
}

bool IsMarked(std::string_view line, const LineMarks& marks) {
    if (line.empty())
        return false;
    if (line[0] == marks.mark)
        return true;
    return marks.prefix != 0 && line[0] == marks.prefix &&
           (marks.prefixAlone || (line.size() >= 2 && line[1] == marks.mark));
}

// The first line start in [from, limit) that begins with c, or npos.
std::size_t FindLineBeginningWith(const char* block, std::size_t from, std::size_t limit, char c,
                                  char before = 0) {
    for (std::size_t scan = from; scan < limit;) {
        const void* found = std::memchr(block + scan, c, limit - scan);
        if (!found)
            break;
        std::size_t k = std::size_t(static_cast<const char*>(found) - block);
        if (AtLineStart(block, from, k))
            return k;
        if (before != 0 && k > from && block[k - 1] == before && AtLineStart(block, from, k - 1))
            return k - 1;
        scan = k + 1;
    }
    return std::string_view::npos;
}

// The start of a marked line in the rest of the block, or npos.
std::size_t FindMarkedLine(const TextReader& reader, const LineMarks& marks) {
    const char* block = reader.buffer.data();
    std::size_t marked =
        FindLineBeginningWith(block, reader.pos, reader.end, marks.mark, marks.prefix);
    if (!marks.prefixAlone)
        return marked;
    // A prefixed line before it comes first.
    std::size_t prefixed =
        FindLineBeginningWith(block, reader.pos, std::min(marked, reader.end), marks.prefix);
    return std::min(marked, prefixed);
}

} // namespace

TextReader::~TextReader() {
    [[maybe_unused]] IoResult closed = CloseTextFile(*this);
}

IoResult OpenTextFile(TextReader& reader, const std::string& path) {
    [[maybe_unused]] IoResult earlier = CloseTextFile(reader);
    if (IoResult opened = OpenFile(reader.file, path, FileAccess::Read); opened != IoOk)
        return opened;
    reader.error = IoOk;
    reader.buffer.resize(TextBlockBytes);
    return RewindTextFile(reader);
}

IoResult RewindTextFile(TextReader& reader) {
    reader.pos = reader.end = 0;
    reader.physicalEnd = reader.stopped = reader.skipLineFeed = false;
    reader.offset = 0;
    if (!FileIsOpen(reader.file)) {
        // Nothing to read: the text ends at once, and the reader says why.
        reader.error = EBADF;
        return EBADF;
    }
    return reader.error;
}

IoResult CloseTextFile(TextReader& reader) {
    IoResult closed = CloseFile(reader.file);
    if (reader.error == IoOk)
        reader.error = closed;
    reader.pos = reader.end = 0;
    return closed;
}

bool TextEnded(TextReader& reader) {
    return !Fill(reader);
}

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

bool SkipToMarkedLine(TextReader& reader, std::string_view& line, const LineMarks& marks) {
    // Marks are rare in prose: search for them instead of reading every line.
    for (;;) {
        if (!Fill(reader)) {
            line = {};
            return false;
        }
        std::size_t start = FindMarkedLine(reader, marks);
        if (start != std::string_view::npos) {
            reader.pos = start;
            return NextTextLine(reader, line);
        }
        // None begins in this block: read on from its last line, which may run on into
        // the next block and carry its mark there.
        const char* block = reader.buffer.data();
        std::size_t lastEnd =
            std::string_view(block + reader.pos, reader.end - reader.pos).rfind(CarriageReturn);
        if (lastEnd != std::string_view::npos) {
            reader.pos = reader.pos + lastEnd + 1;
            reader.skipLineFeed = true;
            if (!Fill(reader)) {
                line = {};
                return false;
            }
        }
        if (!NextTextLine(reader, line))
            return false;
        if (IsMarked(line, marks))
            return true;
    }
}

bool SkipToMarkedLineHolding(TextReader& reader, std::string_view& line, const LineMarks& marks,
                             std::string_view needle) {
    while (SkipToMarkedLine(reader, line, marks))
        if (line.find(needle) != std::string_view::npos)
            return true;
    return false;
}
