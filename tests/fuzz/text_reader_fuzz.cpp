// Fuzz target of the text-line reader that the viewer, the printout and the text bases use:
// any bytes as a text file, read line by line at the viewer's and the base's widths and by
// the skips to marked lines, each checked against a plain reading of the rules.
#include <string>
#include <string_view>
#include <vector>

#include "common/cp866.h"
#include "formats/text_reader.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

using Lines = std::vector<std::string>;

// The text as the reader is to see it: a UTF-8 file converted to CP866, its mark dropped.
std::string ReadAs(std::string_view file) {
    if (!LooksLikeUtf8(file.substr(0, TextBlockBytes), file.size() > TextBlockBytes))
        return std::string(file);
    if (file.starts_with("\xEF\xBB\xBF"))
        file.remove_prefix(3);
    return Utf8ToCp866(file);
}

// The rules read plainly: a line ends at CR (a LF right after it is skipped) or at a LF,
// the text at its end or at the first character 26; a line keeps its first width characters.
Lines PlainLines(std::string_view text, std::size_t width) {
    text = text.substr(0, text.find('\x1A'));
    Lines lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        std::size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.emplace_back(text.substr(at, std::min(stop - at, width)));
        at = stop + 1;
        if (end != std::string_view::npos && text[end] == '\r' && at < text.size() &&
            text[at] == '\n')
            ++at;
    }
    return lines;
}

Lines ReadEveryLine(TextReader& reader, std::size_t width) {
    Lines lines;
    std::string line;
    while (ReadTextLine(reader, line, width))
        lines.push_back(line);
    return lines;
}

bool Marked(std::string_view line, const LineMarks& marks) {
    if (line.empty())
        return false;
    if (line[0] == marks.mark)
        return true;
    return marks.prefix != 0 && line[0] == marks.prefix &&
           (marks.prefixAlone || (line.size() >= 2 && line[1] == marks.mark));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    EnterFuzzFolder();
    WriteInputFile("text", data, size);
    const std::string read = ReadAs(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view text(read);
    TextReader reader;
    Require(OpenTextFile(reader, "text") == IoOk);
    for (std::size_t width : {std::size_t(80), TextLineMax}) {
        Require(RewindTextFile(reader) == IoOk);
        Require(ReadEveryLine(reader, width) == PlainLines(text, width));
    }
    const Lines all = PlainLines(text, TextLineMax);
    constexpr LineMarks Kinds[] = {{'*'}, {'*', '&'}, {'*', '&', true}};
    for (const LineMarks& marks : Kinds) {
        Lines expected;
        for (const std::string& line : all)
            if (Marked(line, marks))
                expected.push_back(line);
        Require(RewindTextFile(reader) == IoOk);
        Lines found;
        std::string_view line;
        while (SkipToMarkedLine(reader, line, marks))
            found.emplace_back(line);
        Require(found == expected);
        if (marks.prefixAlone)
            continue;
        // The needle is taken from the input itself, so that it is found now and then.
        const std::string needle(text.substr(0, std::min<std::size_t>(size, 3)));
        if (needle.empty())
            continue;
        Lines holding;
        for (const std::string& marked : expected)
            if (marked.find(needle) != std::string::npos)
                holding.push_back(marked);
        Require(RewindTextFile(reader) == IoOk);
        Lines held;
        while (SkipToMarkedLineHolding(reader, line, marks, needle))
            held.emplace_back(line);
        Require(held == holding);
    }
    return 0;
}
