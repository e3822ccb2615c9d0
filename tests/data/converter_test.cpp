// The build's text converter: what it makes of UTF-8 sources, and what it refuses.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/test_files.h"

// Runs the converter as a child process on small files in the working directory and judges it by
// its exit code and the bytes it leaves. RunConverter starts the program and waits for it. The
// table test rewrites in.txt and out.txt before each case, so no case depends on the one before
// it.
extern char** environ;

namespace {

// Gives the exit code, or -1 when the program could not be started or did not end by a normal
// exit.
int RunConverter(std::vector<std::string> args) {
    args.insert(args.begin(), TAV_CONVERTER);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so the program name is inserted before this loop
    // and args stays unchanged until the spawn.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Case {
    const char* what;
    std::string source;
    std::string cp866; // expected output; empty with refused
    bool refused = false;
};

} // namespace

TEST(TextConverter, WritesCp866WithCrLfAndRefusesWhatTheTextsMustNotHold) {
    const Case cases[] = {
        {"Cyrillic, every line ended by CR LF", "Да\nнет\n", "\x84\xA0\r\n\xAD\xA5\xE2\r\n"},
        {"a last line without LF is ended too", "ЁёЖ\nабв", "\xF0\xF1\x86\r\n\xA0\xA1\xA2\r\n"},
        {"box drawing and the numero sign", "№ ░█\n", "\xFC \xB0\xDB\r\n"},
        {"an empty line stays", "a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"the width counts characters, not bytes", "ЖЖЖЖЖ\n", "\x86\x86\x86\x86\x86\r\n"},
        {"a character CP866 lacks (em dash)", "да — нет\n", "", true},
        {"guillemets", "«да»\n", "", true},
        {"a CR LF source", "да\r\nнет\r\n", "", true},
        {"a tab", "a\tb\n", "", true},
        {"Ctrl-Z, which would end the text", "a\x1A\n", "", true},
        {"malformed UTF-8", "a\xD0\n", "", true},
        {"a line wider than the limit", "abcdef\n", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("in.txt", c.source);
        // An earlier good conversion must not survive a refused one.
        WriteFileBytes("out.txt", "old");
        // With a limit of 5, five Ж pass although they take 10 bytes in UTF-8, while the six
        // letters of "abcdef" are refused.
        int rc = RunConverter({"--max-width", "5", "in.txt", "out.txt"});
        if (c.refused) {
            EXPECT_NE(rc, 0);
            EXPECT_FALSE(std::filesystem::exists("out.txt"));
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(ReadFileBytes("out.txt"), c.cp866);
        }
    }
}

TEST(TextConverter, MissingInputOrArgumentsFail) {
    EXPECT_NE(RunConverter({"absent.txt", "out.txt"}), 0);
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
    EXPECT_NE(RunConverter({"only-one-name"}), 0);
    EXPECT_NE(RunConverter({"--max-width"}), 0);
}
