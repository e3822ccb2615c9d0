// The CP866 text reader and writer: line ends, the end-of-text mark, long lines, block edges.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "formats/text_reader.h"
#include "formats/text_writer.h"
#include "platform/file_faults.h"
#include "tests/common/test_files.h"
#include "tests/support/system_calls.h"

namespace {

// Writes the bytes to a file and reads it back line by line until the reader gives no more. The
// loop ends on a read error as well as at the end, and TextEnded holds in both cases, so this
// helper tells nothing about errors.
std::vector<std::string> LinesOf(std::string_view bytes, std::size_t maxLength = TextLineMax) {
    WriteFileBytes("text", bytes);
    TextReader reader;
    EXPECT_EQ(OpenTextFile(reader, "text"), IoOk);
    std::vector<std::string> lines;
    std::string line;
    while (ReadTextLine(reader, line, maxLength))
        lines.push_back(line);
    EXPECT_TRUE(TextEnded(reader));
    return lines;
}

using Lines = std::vector<std::string>;

} // namespace

// Each case goes through a real file. A CR ends a line and swallows one LF right after it; an LF
// elsewhere ends a line of its own, so "ab\r\n\ncd" has an empty line in the middle.
TEST(TextReader, SplitsLinesAsTheSystemsTextFilesDo) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // The encoding is judged by the whole content: valid UTF-8 that has Cyrillic is converted to
    // CP866, and anything else passes byte for byte, which is why "café" keeps its two-byte
    // letter. A character without a CP866 form becomes "?", or plain characters where such a form
    // is known.
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF ends", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"no end on the last line", "ab\r\ncd", {"ab", "cd"}},
        {"CR alone ends a line", "ab\rcd\r", {"ab", "cd"}},
        {"LF alone ends a line, as editors save text", "ab\ncd\n", {"ab", "cd"}},
        {"only the LF right after CR is skipped", "ab\r\n\ncd\r\n", {"ab", "", "cd"}},
        {"CR, LF and CR LF mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"character 26 ends the text",
         "ab\r\ncd\x1A"
         "ef\r\ngh\r\n",
         {"ab", "cd"}},
        {"character 26 at a line start", "ab\r\n\x1A\r\ncd", {"ab"}},
        {"CP866 bytes pass unchanged",
         "\x8F\xE0\xA8\r\n\xDB\xB0\r\n",
         {"\x8F\xE0\xA8", "\xDB\xB0"}},
        {"UTF-8 with Cyrillic is read as CP866", "*h+.\nДа ё №\n", {"*h+.", "\x84\xA0 \xF1 \xFC"}},
        {"UTF-8 with its byte-order mark",
         "\xEF\xBB\xBF"
         "ab\r\nЯ\r\n",
         {"ab", "\x9F"}},
        {"a character CP866 lacks", "Я€\n", {"\x9F?"}},
        {"typographic characters in their plain forms",
         "Я — «а» …\r\n‘б’ –\r\n",
         {"\x9F - \"\xA0\" ...", "'\xA1' -"}},
        {"UTF-8 without Cyrillic is bytes as they are", "caf\xC3\xA9\r\n", {"caf\xC3\xA9"}},
        {"Cyrillic that is not valid UTF-8 stays CP866", "\xD0\xD0\r\n", {"\xD0\xD0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.name;
}

// What the conversion could not keep is noted with its line, for the check of a text base.
TEST(TextReader, NotesWhatAUtf8TextLacksByLine) {
    WriteFileBytes("text", "Я\r\nа — б\nв\rг € «д»\r\n");
    TextReader reader;
    ASSERT_EQ(OpenTextFile(reader, "text"), IoOk);
    const std::vector<std::tuple<int, char32_t, bool>> expected = {
        {2, U'—', true}, {4, U'€', false}, {4, U'«', true}, {4, U'»', true}};
    std::vector<std::tuple<int, char32_t, bool>> noted;
    for (const TextSubstitution& s : reader.substitutions)
        noted.emplace_back(s.line, s.character, s.plain);
    EXPECT_EQ(noted, expected);
    // A CP866 file has nothing to note.
    WriteFileBytes("text", "\x8F\xE0\r\n");
    // The same reader is opened again, so the notes of the earlier text must be gone.
    ASSERT_EQ(OpenTextFile(reader, "text"), IoOk);
    EXPECT_TRUE(reader.substitutions.empty());
}

TEST(TextReader, LongLineKeepsItsFirstCharactersAndSkipsTheRest) {
    std::string longLine(300, 'a');
    // The Z is the 255th character, the last one kept, and the X is the first one dropped, so a
    // limit wrong by one shows.
    longLine[254] = 'Z';
    longLine[255] = 'X';
    EXPECT_EQ(LinesOf(longLine + "\r\nnext\r\n"), (Lines{longLine.substr(0, 255), "next"}));
    // The limit is the caller's to set, and the next line still starts after the real line end,
    // not at the cut.
    EXPECT_EQ(LinesOf("abcdef\r\nxy\r\n", 4), (Lines{"abcd", "xy"}));
}

TEST(TextReader, LinesAcrossBlockEdgesAreWhole) {
    // Put a CR as the last byte of the first block with its LF as the first byte of the
    // second, and a line across an edge.
    constexpr std::size_t Block = TextBlockBytes;
    // These fill offsets 0 to Block - 2, so the CR added next is the last byte of the first block
    // and its LF the first of the second.
    std::string bytes(Block - 1, 'a');
    bytes += "\r\nbc";
    // The line starts at Block + 1 with "bc", the d's run up to 2 * Block - 2, and so "e" ends the
    // second block and "f" begins the third.
    bytes += std::string(Block - 4, 'd') + "ef\r\n";
    // The part of this line that is not kept is longer than a block, so skipping it has to go on
    // over several edges.
    bytes += std::string(3 * Block, 'g') + "\r\nlast";
    Lines lines = LinesOf(bytes);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(255, 'a'));
    EXPECT_EQ(lines[1], "bc" + std::string(253, 'd'));
    EXPECT_EQ(lines[2], std::string(255, 'g'));
    EXPECT_EQ(lines[3], "last");

    // With a limit as long as the line nothing is cut, so the pieces from three blocks must be
    // joined in order.
    std::string wide(Block * 2 + 10, 'w');
    EXPECT_EQ(LinesOf(wide, wide.size()), (Lines{wide}));
}

TEST(TextReader, RewindStartsAgainAndMissingFileGivesCodeTwo) {
    WriteFileBytes("text", "one\r\ntwo\r\n");
    TextReader reader;
    ASSERT_EQ(OpenTextFile(reader, "text"), IoOk);
    std::string line;
    ASSERT_TRUE(ReadTextLine(reader, line));
    ASSERT_TRUE(ReadTextLine(reader, line));
    // The end has been reached here, so the rewind below has to undo that state as well as the
    // position.
    EXPECT_FALSE(ReadTextLine(reader, line));
    ASSERT_EQ(RewindTextFile(reader), IoOk);
    ASSERT_TRUE(ReadTextLine(reader, line));
    EXPECT_EQ(line, "one");

    // A failed open leaves a reader that counts as ended, so a loop over its lines simply does not
    // run.
    TextReader missing;
    EXPECT_EQ(OpenTextFile(missing, "absent"), IoFileMissing);
    EXPECT_TRUE(TextEnded(missing));
    EXPECT_FALSE(ReadTextLine(missing, line));
}

TEST(TextReader, ReadErrorEndsTheTextAndIsKept) {
    WriteFileBytes("text", "one\r\ntwo\r\n");
    TextReader reader;
    ASSERT_EQ(OpenTextFile(reader, "text"), IoOk);
    // Set after the open, so the fault meets the read made for the first line.
    InjectFileFaultOn(FileOperation::Read, 1, IoResult{EIO});
    std::string line;
    EXPECT_FALSE(ReadTextLine(reader, line));
    // No fault is set from here on, so the failures below can come only from the error the reader
    // has kept.
    InjectFileFault(0, IoOk);
    EXPECT_EQ(reader.error, IoResult{EIO});
    // A rewind does not hide the failure: the text stays ended.
    EXPECT_EQ(RewindTextFile(reader), IoResult{EIO});
    EXPECT_FALSE(ReadTextLine(reader, line));
}

// Opening a named pipe that has no writer would block, and /dev/zero never ends, so a reader that
// took either one would hang the test.
TEST(TextReader, OnlyRegularFilesAreOpenedAndNoneIsWaitedFor) {
    std::filesystem::create_directory("dir");
    ASSERT_TRUE(MakeFifo("fifo"));
    std::filesystem::create_symlink("/dev/zero", "zero");
    for (const char* name : {"dir", "fifo", "zero"}) {
        TextReader reader;
        EXPECT_EQ(OpenTextFile(reader, name), IoNotRegularFile) << name;
        EXPECT_TRUE(TextEnded(reader));
    }
}

// Compares two ways through the same file: every line read and judged by a plain rule, and the
// skipping search. The two must agree on the lines and their order.
TEST(TextReader, SkippingToMarkedLinesFindsWhatReadingEveryLineFinds) {
    // Marked lines, and look-alikes that are not, put across a block edge at every offset.
    const std::string pattern = "plain\r\n*key one\r\n&*key two\r\n&always\r\na*mid\r\n"
                                "\n*after a bare LF\r\n\r\n*after an empty line\r*after CR\r\n"
                                "x&y\r\n&&*double\r\n&\r\n*\r\nend";
    struct Marks {
        // What the reader is told to stop at, and beside it the same rule written out as a test of
        // one line.
        LineMarks marks;
        bool (*stops)(std::string_view line);
    };
    // Three rules: the first mark at the line start; the first mark, or the prefix followed by it;
    // the first mark, or the prefix followed by anything. Of the pattern's lines they take 5, 6
    // and 9. "&&*double" and the lone "&" count under the third rule alone.
    const Marks kinds[] = {
        {{'*'}, [](std::string_view line) { return line.substr(0, 1) == "*"; }},
        {{'*', '&'},
         [](std::string_view line) {
             return line.substr(0, 1) == "*" || line.substr(0, 2) == "&*";
         }},
        {{'*', '&', true},
         [](std::string_view line) {
             return line.substr(0, 1) == "*" || line.substr(0, 1) == "&";
         }},
    };
    for (const Marks& kind : kinds) {
        // From a shift of 2 on, the block edge falls shift - 2 bytes into the pattern. Shifts 0
        // and 1 put it before and inside the CR LF that precedes the pattern, and the largest puts
        // it before the pattern's last byte.
        for (std::size_t shift = 0; shift < pattern.size() + 2; ++shift) {
            std::string text = std::string(TextBlockBytes - shift, 'f') + "\r\n" + pattern;
            WriteFileBytes("text", text);
            TextReader reader;
            ASSERT_EQ(OpenTextFile(reader, "text"), IoOk);
            Lines expected;
            std::string line;
            // The slow way comes first and sets what is expected; the rewind lets the same reader
            // go over the file again.
            while (ReadTextLine(reader, line))
                if (kind.stops(line))
                    expected.push_back(line);
            ASSERT_EQ(RewindTextFile(reader), IoOk);
            Lines found;
            std::string_view view;
            while (SkipToMarkedLine(reader, view, kind.marks))
                found.emplace_back(view);
            EXPECT_EQ(found, expected) << "shift " << shift << " prefix " << kind.marks.prefix
                                       << " alone " << kind.marks.prefixAlone;
        }
    }
}

TEST(TextReader, SkippingToMarkedLinesHoldingANeedleFindsWhatReadingEveryLineFinds) {
    // The needle where it counts and where it does not: beyond the kept 255 characters, after
    // a "*" inside a long line, after a bare LF, split by a CR; put across a block edge.
    const std::string needle = "h+.";
    // The line with 251 b's is 1 + 251 + 3 = 255 characters long, so its needle just fits into
    // what is kept. With 252 the needle's full stop is the 256th character and is cut off, so that
    // line does not count.
    const std::string pattern = "*k-.\r\n*h+.\r\n&*x h+.\r\n*" + std::string(260, 'a') +
                                "h+.\r\n*" + std::string(251, 'b') + "h+.\r\n*" +
                                std::string(252, 'b') + "h+.\r\n" + std::string(256, 'c') +
                                "*h+.\r\n\n*h+.\r\n*h+\r.\r\nplain h+.\r\n*k-. h+.";
    const LineMarks kinds[] = {{'*'}, {'*', '&'}};
    for (const LineMarks& marks : kinds) {
        for (std::size_t shift = 0; shift < pattern.size() + 2; ++shift) {
            WriteFileBytes("text", std::string(TextBlockBytes - shift, 'f') + "\r\n" + pattern);
            TextReader reader;
            ASSERT_EQ(OpenTextFile(reader, "text"), IoOk);
            Lines expected;
            std::string line;
            while (ReadTextLine(reader, line)) {
                // The rule spelled out for one line; without a prefix in the marks a line starting
                // "&*" is not a marked one.
                bool marked =
                    line.substr(0, 1) == "*" || (marks.prefix != 0 && line.substr(0, 2) == "&*");
                // The line read here is already cut to 255 characters, so a needle beyond the cut
                // is not found; the search must judge by the same cut.
                if (marked && line.find(needle) != std::string::npos)
                    expected.push_back(line);
            }
            // The four are "*h+.", the line with 251 b's, the "*h+." after the bare LF and the
            // last line; the prefix adds "&*x h+.". Checked because two empty lists would agree as
            // well.
            ASSERT_EQ(expected.size(), marks.prefix != 0 ? 5u : 4u); // the pattern is as meant
            ASSERT_EQ(RewindTextFile(reader), IoOk);
            Lines found;
            std::string_view view;
            while (SkipToMarkedLineHolding(reader, view, marks, needle))
                found.emplace_back(view);
            EXPECT_EQ(found, expected) << "shift " << shift << " prefix " << marks.prefix;
        }
    }
}

TEST(TextReader, EndMarkIsFoundAgainAfterAnEarlyRewind) {
    // The long middle line puts the end mark more than three blocks from the start, far from what
    // the first line needs, and "three" after the mark must not appear.
    std::string text =
        "one\r\n" + std::string(3 * TextBlockBytes, 'x') + "\r\ntwo\x1A\r\nthree\r\n";
    WriteFileBytes("text", text);
    TextReader reader;
    ASSERT_EQ(OpenTextFile(reader, "text"), IoOk);
    std::string line;
    // The first pass leaves after one line, the second meets the end mark for the first time, and
    // the third starts from a reader that has met it before.
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(RewindTextFile(reader), IoOk);
        ASSERT_TRUE(ReadTextLine(reader, line));
        EXPECT_EQ(line, "one");
        if (pass == 0)
            continue; // left before the end was seen
        // This is the long line of x's, read only to get past it.
        ASSERT_TRUE(ReadTextLine(reader, line));
        ASSERT_TRUE(ReadTextLine(reader, line));
        EXPECT_EQ(line, "two") << "pass " << pass;
        EXPECT_FALSE(ReadTextLine(reader, line)) << "pass " << pass;
    }
}

TEST(TextWriter, EndsEveryLineWithCrLf) {
    TextWriter writer;
    ASSERT_EQ(CreateTextFile(writer, "out"), IoOk);
    // Adds no line end, so the next line written continues this one: "ab" and "c" make "abc".
    WriteFileText(writer, "ab");
    WriteFileLine(writer, "c");
    WriteFileLine(writer);
    WriteFileLine(writer, std::string(70000, 'x'));
    // Longer than the writer's block, and ending so that its CR and LF fall on two blocks.
    const std::string wide = std::string(2 * TextWriterBlockBytes - 70010, 'y');
    // The lines before take 5 + 2 + 70002 = 70009 bytes, so this one ends after 2 *
    // TextWriterBlockBytes - 1 bytes: its CR is the last byte of the second block and its LF the
    // first of the third.
    WriteFileLine(writer, wide);
    ASSERT_EQ(CloseTextFile(writer), IoOk);
    EXPECT_EQ(ReadFileBytes("out"),
              "abc\r\n\r\n" + std::string(70000, 'x') + "\r\n" + wide + "\r\n");
}

TEST(TextWriter, TruncatesAnOldFileAndReportsTheSystemsCode) {
    WriteFileBytes("out", "old old old");
    {
        // The inner block destroys the writer without a close, and the old file must come through
        // untouched. So whoever writes a file has to close it for the text to appear.
        TextWriter writer;
        ASSERT_EQ(CreateTextFile(writer, "out"), IoOk);
        WriteFileLine(writer, "given up");
    }
    EXPECT_EQ(ReadFileBytes("out"), "old old old") << "a writer not closed changes nothing";
    {
        TextWriter writer;
        ASSERT_EQ(CreateTextFile(writer, "out"), IoOk);
        WriteFileLine(writer, "new");
        ASSERT_EQ(CloseTextFile(writer), IoOk);
    }
    EXPECT_EQ(ReadFileBytes("out"), "new\r\n");

    std::filesystem::create_directory("dir");
    TextWriter writer;
    // The failure is reported here and not again: what is written afterwards is dropped and the
    // close gives IoOk, so the result of the creation has to be looked at.
    EXPECT_EQ(CreateTextFile(writer, "dir"), IoNotRegularFile);
    WriteFileLine(writer, "dropped");
    EXPECT_EQ(CloseTextFile(writer), IoOk);
}
