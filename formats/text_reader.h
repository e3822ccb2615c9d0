// Reading CP866 text files line by line, as the system's text files are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_result.h"
#include "platform/file.h"

// A line ends at a carriage return (a line feed right after it is skipped); the text ends
// at the physical end of the file or at the first character 26. A line keeps its first
// maxLength characters and the rest of it is skipped.
struct TextReader {
    FileHandle file;
    // Where the next block is read from.
    int64_t offset = 0;
    std::vector<char> buffer;
    std::size_t pos = 0;
    std::size_t end = 0;
    bool physicalEnd = false;
    // A character 26 was met: nothing behind it is text.
    bool stopped = false;
    // The last line ended with a carriage return at the end of the buffer.
    bool skipLineFeed = false;
    // The line being read when it runs over the end of the buffer.
    std::string carry;
    // The first read error since opening (a failed rewind included); the text is taken to
    // end there.
    IoResult error = IoOk;

    TextReader() = default;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();
};

inline constexpr std::size_t TextLineMax = 255;
// The reader takes the file in blocks of this size: a whole text base in one read.
inline constexpr std::size_t TextBlockBytes = 64 * 1024;

// IoFileMissing when there is no such file, IoNotRegularFile for anything but a regular
// file, errno for any other failure.
IoResult OpenTextFile(TextReader& reader, const std::string& path);
// Back to the beginning of the text; a failure is also kept in error.
IoResult RewindTextFile(TextReader& reader);
// The close's failure is kept in error too, unless an earlier one is there.
IoResult CloseTextFile(TextReader& reader);

// True when no character is left before the end of the text.
bool TextEnded(TextReader& reader);
// The next line, cut to maxLength; false (line empty) when the text has ended. The view
// stays valid until the next call.
bool NextTextLine(TextReader& reader, std::string_view& line, std::size_t maxLength = TextLineMax);
bool ReadTextLine(TextReader& reader, std::string& line, std::size_t maxLength = TextLineMax);
// The lines SkipToMarkedLine stops at: those beginning with mark, and, when prefix is not
// 0, those beginning with prefix and then mark, or with prefix at all when prefixAlone.
struct LineMarks {
    char mark = 0;
    char prefix = 0;
    bool prefixAlone = false;
};

// Skips lines up to the next marked one and gives it as NextTextLine would. False when
// the text ends first.
bool SkipToMarkedLine(TextReader& reader, std::string_view& line, const LineMarks& marks);
// As SkipToMarkedLine, but passes over marked lines that do not hold needle in their first
// TextLineMax characters.
bool SkipToMarkedLineHolding(TextReader& reader, std::string_view& line, const LineMarks& marks,
                             std::string_view needle);
