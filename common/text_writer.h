// Writing CP866 text files: every line ended by carriage return and line feed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/io_result.h"
#include "common/text_reader.h"

// Lines are gathered in a page-aligned block and the file takes whole blocks, so that the
// kernel copies between aligned places (it copies several times slower otherwise).
inline constexpr std::size_t TextWriterBlockBytes = 128 * 1024;

struct TextWriter {
    int fd = -1;
    std::unique_ptr<char[], TextBlockRelease> pending;
    std::size_t pendingBytes = 0;
    // Bytes handed to the file so far; the file is cut to this length when it closes.
    long long written = 0;
    // Only a regular file can be cut; a device takes the lines as they come.
    bool regular = false;
    // The length of the old content; it needs cutting only when the new one is shorter.
    long long oldSize = 0;
    // The first write error; later writes are dropped and closing reports it.
    IoResult error = IoOk;

    TextWriter() = default;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    ~TextWriter();
};

// Creates the file, or replaces the content of an existing one; errno on failure.
IoResult CreateTextFile(TextWriter& writer, const std::string& path);
// Text without a line end.
void WriteFileText(TextWriter& writer, std::string_view text);
// Text and the line end.
void WriteFileLine(TextWriter& writer, std::string_view line = {});
// Writes what is pending and closes; the first error of the file's life, or 0.
IoResult CloseTextFile(TextWriter& writer);
