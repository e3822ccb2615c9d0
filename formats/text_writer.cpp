// The CRLF text writer: lines gathered in an aligned block and written a block at a time.
#include "formats/text_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void Flush(TextWriter& writer) {
    if (writer.pendingBytes > 0 && writer.error == IoOk) {
        writer.error = WriteFileAt(writer.output.file, writer.written, writer.pending.get(),
                                   writer.pendingBytes);
        if (writer.error == IoOk)
            writer.written += (long long)writer.pendingBytes;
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

bool Writing(const TextWriter& writer) {
    return FileIsOpen(writer.output.file) && writer.error == IoOk;
}

} // namespace

TextWriter::~TextWriter() {
    AbandonReplacement(output);
}

IoResult CreateTextFile(TextWriter& writer, const std::string& path) {
    AbandonReplacement(writer.output);
    writer.error = IoOk;
    writer.written = 0;
    writer.pendingBytes = 0;
    if (!writer.pending)
        writer.pending.reset(new (std::align_val_t(TextBlockAlignment)) char[TextWriterBlockBytes]);
    return BeginReplacement(writer.output, path);
}

void WriteFileText(TextWriter& writer, std::string_view text) {
    if (Writing(writer))
        Append(writer, text);
}

void WriteFileLine(TextWriter& writer, std::string_view line) {
    if (!Writing(writer))
        return;
    Append(writer, line);
    Append(writer, "\r\n");
}

IoResult CloseTextFile(TextWriter& writer) {
    if (!FileIsOpen(writer.output.file))
        return writer.error;
    Flush(writer);
    if (writer.error != IoOk) {
        AbandonReplacement(writer.output);
        return writer.error;
    }
    writer.error = CommitReplacement(writer.output);
    return writer.error;
}
