// Build tool: a UTF-8 text with LF line ends into a CP866 text with CR LF line ends.
//
//   utf8_to_cp866 [--max-width N] INPUT OUTPUT
//
// Fails, writing nothing, on a character code page 866 lacks, on malformed UTF-8, on a
// control character other than the line feed, and on a line wider than N characters, so
// that a shipped text can never reach the user with a '?' or a cut line in it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/cp866.h"

namespace {

struct Conversion {
    std::string output;
    std::string error;
};

std::string DescribeCharacter(char32_t code) {
    char text[32];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
    return text;
}

// Why a character cannot stand in a shipped text, or empty when it can.
std::string CharacterProblem(char32_t code, int byte) {
    if (code == 0xFFFD)
        return "malformed UTF-8";
    if (code == U'\r')
        return "carriage return in the source (line ends must be LF only)";
    if (code < 32 || code == 127)
        return "control character " + DescribeCharacter(code);
    if (byte < 0)
        return "character " + DescribeCharacter(code) + " has no code in CP866";
    return {};
}

Conversion ConvertText(std::string_view source, std::size_t maxWidth) {
    Conversion result;
    std::size_t line = 1;
    std::size_t column = 0;
    auto fail = [&](const std::string& why) {
        result.error =
            "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why;
    };
    for (std::size_t pos = 0; pos < source.size();) {
        char32_t code = DecodeUtf8(source, pos);
        if (code == U'\n') {
            result.output += "\r\n";
            ++line;
            column = 0;
            continue;
        }
        ++column;
        int byte = UnicodeToCp866(code);
        if (std::string problem = CharacterProblem(code, byte); !problem.empty()) {
            fail(problem);
            return result;
        }
        if (maxWidth != 0 && column > maxWidth) {
            fail("line longer than " + std::to_string(maxWidth) + " characters");
            return result;
        }
        result.output += char(byte);
    }
    // The last line is ended like every other one.
    if (!source.empty() && source.back() != '\n')
        result.output += "\r\n";
    return result;
}

int Usage() {
    std::fprintf(stderr, "usage: utf8_to_cp866 [--max-width N] INPUT OUTPUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t maxWidth = 0;
    int next = 1;
    if (argc > next && std::string_view(argv[next]) == "--max-width") {
        if (argc <= next + 1)
            return Usage();
        maxWidth = std::strtoul(argv[next + 1], nullptr, 10);
        next += 2;
    }
    if (argc != next + 2)
        return Usage();
    const char* inputName = argv[next];
    const char* outputName = argv[next + 1];

    std::ifstream input(inputName, std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "%s: cannot open\n", inputName);
        return 1;
    }
    std::string source((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    Conversion converted = ConvertText(source, maxWidth);
    if (!converted.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", inputName, converted.error.c_str());
        // No stale copy of an earlier conversion may stay behind for the install.
        (void)std::remove(outputName); // a half-written output is not left for the build
        return 1;
    }
    std::ofstream output(outputName, std::ios::binary | std::ios::trunc);
    output << converted.output;
    output.close();
    if (!output) {
        std::fprintf(stderr, "%s: cannot write\n", outputName);
        (void)std::remove(outputName); // a half-written output is not left for the build
        return 1;
    }
    return 0;
}
