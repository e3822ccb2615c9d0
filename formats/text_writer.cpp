// The CRLF text writer: lines gathered and written a block at a time.
#include "formats/text_writer.h"

namespace {

// Text gathers in pending and goes to the replacement file at the offset in written, a block at a
// time. CreateTextFile comes first, because the write calls do nothing without an open file, and
// CloseTextFile last, because the commit happens there. The first failed write sets error, which
// turns later writes into no-ops and makes closing abandon the new file.
void Flush(TextWriter& writer) {
    if (!writer.pending.empty() && writer.error == IoOk) {
        writer.error = WriteFileAt(writer.output.file, writer.written, writer.pending.data(),
                                   writer.pending.size());
        if (writer.error == IoOk)
            writer.written += (long long)writer.pending.size();
    }
    // Cleared after a failed write as well; written then stays where it was, and the error keeps
    // the shortened content from being committed.
    writer.pending.clear();
}

void Append(TextWriter& writer, std::string_view text) {
    writer.pending.append(text);
    if (writer.pending.size() >= TextWriterBlockBytes)
        Flush(writer);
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
    writer.pending.clear();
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
    // Tested after the last flush, so a failure in the final partial block also prevents the
    // commit.
    if (writer.error != IoOk) {
        AbandonReplacement(writer.output);
        return writer.error;
    }
    writer.error = CommitReplacement(writer.output);
    return writer.error;
}

IoResult WriteTextLines(const std::string& path, std::span<const std::string> lines) {
    TextWriter file;
    if (IoResult created = CreateTextFile(file, path); created != IoOk)
        return created;
    for (const std::string& line : lines)
        WriteFileLine(file, line);
    return CloseTextFile(file);
}
