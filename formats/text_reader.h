// Reading CP866 text files line by line, as the system's text files are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_result.h"
#include "platform/file.h"

// A line ends at a carriage return (a line feed right after it is skipped) or at a line
// feed alone, as editors save text; the text ends at the physical end of the file or at the
// first character 26. A line keeps its first maxLength characters and the rest of it is
// skipped. A file that begins with the UTF-8 byte-order mark, or whose first block is UTF-8
// holding a Cyrillic letter, is UTF-8: it is read whole (up to Utf8TextMax bytes), the mark
// dropped, as CP866: a typographic character the code page lacks in its plain form ("—" as
// "-", "«" as '"', "…" as "..."), any other it lacks as '?'. Both are noted.
struct TextSubstitution {
    int line = 0;         // 1-based
    char32_t character{}; // as the file has it
    bool plain = false;   // written in its plain form; false: written as '?'
};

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
    // The last line ended with a carriage return: a line feed next belongs to its end.
    bool skipLineFeed = false;
    // The text came as UTF-8 and lies whole in the buffer, converted.
    bool fromUtf8 = false;
    // What the conversion from UTF-8 could not keep as it was, in file order.
    std::vector<TextSubstitution> substitutions;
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
// A UTF-8 text is converted whole; what lies past this many bytes of it is not read.
inline constexpr std::size_t Utf8TextMax = 16 * 1024 * 1024;

// Whether the bytes at the start of a file are UTF-8 text with Cyrillic in it: the byte-order
// mark, or valid UTF-8 holding a Cyrillic letter (a sequence cut by the end of the bytes
// counts as valid when more follows in the file).
bool LooksLikeUtf8(std::string_view start, bool moreFollows);

// IoFileMissing when there is no such file, IoNotRegularFile for anything but a regular
// file, errno for any other failure.
IoResult OpenTextFile(TextReader& reader, const std::string& path);
// Back to the beginning of the text; a failure is also kept in error.
IoResult RewindTextFile(TextReader& reader);
// The close's failure is kept in error, unless an earlier one is there: error is the one
// account of what went wrong in the reader's life.
void CloseTextFile(TextReader& reader);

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
