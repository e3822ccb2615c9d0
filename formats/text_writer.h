// Writing CP866 text files: every line ended by carriage return and line feed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/io_result.h"
#include "platform/file.h"

// Lines are gathered and handed to the file in blocks of about this size.
inline constexpr std::size_t TextWriterBlockBytes = 64 * 1024;

// The file is written beside the old one and takes its place only when it is complete.
struct TextWriter {
    ReplacementFile output;
    // What the file has not taken yet.
    std::string pending;
    // Bytes handed to the file so far.
    long long written = 0;
    // The first write error; later writes are dropped and closing reports it.
    IoResult error = IoOk;

    TextWriter() = default;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    // A writer not closed gives its text up: the old file stays.
    ~TextWriter();
};

// Starts the new content of the file; errno, or IoNotRegularFile when the name stands for
// something that is not a regular file.
IoResult CreateTextFile(TextWriter& writer, const std::string& path);
// Text without a line end.
void WriteFileText(TextWriter& writer, std::string_view text);
// Text and the line end.
void WriteFileLine(TextWriter& writer, std::string_view line = {});
// Writes what is pending and puts the new file in place of the old one; the first error
// of the file's life, or 0. After an error the old file is left as it was.
IoResult CloseTextFile(TextWriter& writer);

// The whole file at once: each of the lines with its line end, in place of the old file.
IoResult WriteTextLines(const std::string& path, std::span<const std::string> lines);
