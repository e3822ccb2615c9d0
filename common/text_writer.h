// Writing CP866 text files: every line ended by carriage return and line feed.
#pragma once

#include <string>
#include <string_view>

#include "common/io_result.h"

struct TextWriter {
    int fd = -1;
    std::string pending;
    // Bytes handed to the file so far; the file is cut to this length when it closes.
    long long written = 0;
    // Only a regular file can be cut; a device takes the lines as they come.
    bool regular = false;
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
