// The CP866 text-line reader: block reads, lines found with memchr, no copy for most lines;
// a UTF-8 file converted whole at opening.
#include "formats/text_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/cp866.h"

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfText = 26;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Reads the next block, cut at a character 26; false when the text has no more characters.
// A converted UTF-8 text is one block, the whole buffer.
bool Refill(TextReader& reader) {
    reader.pos = 0;
    reader.end = 0;
    if (!FileIsOpen(reader.file) || reader.physicalEnd || reader.stopped || reader.error != IoOk)
        return false;
    char* block = reader.buffer.data();
    std::size_t got = 0;
    IoResult result = IoOk;
    if (reader.fromUtf8)
        got = reader.offset == 0 ? reader.buffer.size() : 0;
    else
        result = ReadFileAt(reader.file, reader.offset, block, TextBlockBytes, got);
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
    return k == from || block[k - 1] == CarriageReturn || block[k - 1] == LineFeed;
}

// The first line end (CR or LF) in [from, from + size), or nullptr.
const char* FindLineEnd(const char* from, std::size_t size) {
    const char* end = from + size;
    const char* found =
        std::find_if(from, end, [](char c) { return c == CarriageReturn || c == LineFeed; });
    return found == end ? nullptr : found;
}

// Reads a UTF-8 file whole into the buffer as CP866, the byte-order mark dropped.
IoResult LoadUtf8(TextReader& reader) {
    std::string bytes;
    if (IoResult read = ReadWholeFile(reader.file, bytes, int64_t(Utf8TextMax), OversizedFile::Cut);
        read != IoOk)
        return read;
    std::string_view text(bytes);
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    std::string converted = Utf8ToCp866(text);
    reader.buffer.assign(converted.begin(), converted.end());
    reader.fromUtf8 = true;
    return IoOk;
}

// Looks at the file's first block and takes a UTF-8 text whole.
IoResult TakeUtf8Text(TextReader& reader) {
    std::size_t got = 0;
    if (IoResult result = ReadFileAt(reader.file, 0, reader.buffer.data(), TextBlockBytes, got);
        result != IoOk)
        return result;
    int64_t size = 0;
    const bool more =
        got == TextBlockBytes && FileSize(reader.file, size) == IoOk && size > int64_t(got);
    if (!LooksLikeUtf8(std::string_view(reader.buffer.data(), got), more))
        return IoOk;
    return LoadUtf8(reader);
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
    CloseTextFile(*this);
}

bool LooksLikeUtf8(std::string_view start, bool moreFollows) {
    if (start.starts_with(ByteOrderMark))
        return true;
    bool cyrillic = false;
    for (std::size_t pos = 0; pos < start.size();) {
        const auto lead = uint8_t(start[pos]);
        const int extra = lead < 0x80                    ? 0
                          : lead >= 0xC2 && lead <= 0xDF ? 1
                          : lead >= 0xE0 && lead <= 0xEF ? 2
                          : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                         : -1;
        if (extra < 0)
            return false;
        if (pos + std::size_t(extra) >= start.size() && extra > 0) {
            // Cut by the end of the bytes: valid only when the file goes on.
            for (std::size_t i = pos + 1; i < start.size(); ++i)
                if ((uint8_t(start[i]) & 0xC0) != 0x80)
                    return false;
            return moreFollows && cyrillic;
        }
        for (int i = 1; i <= extra; ++i)
            if ((uint8_t(start[pos + std::size_t(i)]) & 0xC0) != 0x80)
                return false;
        // U+0400 to U+04FF: a lead of D0 to D3.
        if (lead >= 0xD0 && lead <= 0xD3)
            cyrillic = true;
        pos += std::size_t(extra) + 1;
    }
    return cyrillic;
}

IoResult OpenTextFile(TextReader& reader, const std::string& path) {
    CloseTextFile(reader);
    if (IoResult opened = OpenFile(reader.file, path, FileAccess::Read); opened != IoOk)
        return opened;
    reader.error = IoOk;
    reader.fromUtf8 = false;
    reader.buffer.resize(TextBlockBytes);
    if (IoResult taken = TakeUtf8Text(reader); taken != IoOk) {
        reader.error = taken;
        return taken;
    }
    return RewindTextFile(reader);
}

IoResult RewindTextFile(TextReader& reader) {
    reader.pos = reader.end = 0;
    reader.physicalEnd = reader.stopped = reader.skipLineFeed = false;
    reader.offset = 0;
    if (!FileIsOpen(reader.file)) {
        // Nothing to read: the text ends at once, and the reader says why.
        reader.error = IoNotOpen;
        return IoNotOpen;
    }
    return reader.error;
}

void CloseTextFile(TextReader& reader) {
    IoResult closed = CloseFile(reader.file);
    if (reader.error == IoOk)
        reader.error = closed;
    reader.pos = reader.end = 0;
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
        const char* cr = FindLineEnd(from, left);
        std::size_t size = cr ? std::size_t(cr - from) : left;
        if (cr) {
            reader.pos += size + 1;
            reader.skipLineFeed = *cr == CarriageReturn;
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
            std::string_view(block + reader.pos, reader.end - reader.pos).find_last_of("\r\n");
        if (lastEnd != std::string_view::npos) {
            reader.skipLineFeed = block[reader.pos + lastEnd] == CarriageReturn;
            reader.pos = reader.pos + lastEnd + 1;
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
