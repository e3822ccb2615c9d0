// tavtool texts: what an edited text base has gone wrong in, each as one line with its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tests/common/test_files.h"

namespace {

struct Checked {
    int code = 0;
    std::string out, err;
};

Checked Check(const std::vector<std::string>& paths, const std::string& method = "") {
    Output out(-1), err(-1);
    Checked c;
    c.code = CheckTexts(paths, method, out, err);
    c.out = std::string(out.Text());
    c.err = std::string(err.Text());
    return c;
}

// The newline pins the end of the line but nothing pins its start, so the tail of a longer line
// counts as said too.
bool Says(const Checked& c, const std::string& line) {
    return c.out.find(line + "\n") != std::string::npos;
}

TEST(TextsCommand, TheShippedBasesHaveNothingToFix) {
    for (const char* base : {"tav1.txt", "tav.txt"})
        std::filesystem::copy_file(std::string(TAV_STAGE_DIR) + "/" + base, base,
                                   std::filesystem::copy_options::overwrite_existing);
    // With no paths given, both bases are checked, tav1.txt first.
    Checked c = Check({});
    EXPECT_EQ(ExitOk, c.code) << c.out << c.err;
    EXPECT_EQ("tav1.txt: nothing to fix\ntav.txt: nothing to fix\n", c.out);
}

TEST(TextsCommand, EveryFaultIsNamedWithItsLine) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        std::vector<std::string> lines; // each must be said
    };
    const std::string keys = "*h+. h-. s+. s-. e+. e-. hy+. hy-. k+. k-. p+. p-. d+. d-. m+. "
                             "m-. 00.\r\nall\r\n";
    const Case cases[] = {
        {"a key without its dot, and then a key lost",
         "tav1.txt",
         "*h+\r\ntext\r\n" + keys.substr(5),
         {"tav1.txt:1: the key line \"*h+\" holds something that is no key: the keys are h+. h-. "
          "s+. s-. e+. e-. hy+. hy-. k+. k-. p+. p-. d+. d-. m+. m-. and 00.",
          "tav1.txt: no text for the key h+.: add a section under a key line holding h+."}},
        {"consecutive key lines",
         "tav1.txt",
         "*h+.\r\n" + keys,
         {"tav1.txt:1: the key line \"*h+.\" has no text of its own: only the last of "
          "consecutive key lines gets the text below them"}},
        {"a line too long",
         "tav1.txt",
         keys + std::string(77, 'x') + "\r\n",
         {"tav1.txt:3: a line of 77 characters: the report and the viewer show 76 (and keep at "
          "most 255)"}},
        {"LF line ends read alike",
         "tav1.txt",
         "*h+\nx\n" + keys.substr(5),
         {"tav1.txt: no text for the key h+.: add a section under a key line holding h+."}},
        {"two codes of one factor",
         "tav.txt",
         "*h+.h-.\r\nnever\r\n",
         {"tav.txt:1: the section of the key line \"*h+.h-.\" is never reached: no profile "
          "matches it",
          "tav.txt: no text for the vector S when the profile shows h+. s0.: add a section under "
          "the key line *h+.s0."}},
        {"a code that is not one",
         "tav.txt",
         "*h++.\r\nx\r\n",
         {"tav.txt:1: the key line \"*h++.\" holds something that is no profile code: codes are "
          "written as under the profile, e.g. *h+!.s-."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(c.file, c.bytes);
        Checked checked = Check({c.file});
        EXPECT_EQ(ExitFindings, checked.code);
        // Only the listed lines are looked for; further findings in the same base do not fail the
        // case.
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Says(checked, line)) << line << "\n--- said:\n" << checked.out;
    }
}

TEST(TextsCommand, ABaseOfAnotherNameNeedsItsMethodAndAMissingOneIsAFileError) {
    // The name mine.txt does not tell which method the base belongs to, so the check needs the
    // method argument to get as far as findings.
    WriteFileBytes("mine.txt", "*\r\nx\r\n");
    EXPECT_EQ(ExitTrouble, Check({"mine.txt"}).code);
    Checked c = Check({"mine.txt"}, "psychoanalysis");
    EXPECT_EQ(ExitFindings, c.code); // every vector lacks its texts
    // A method is given here so that the trouble can come only from the absent file, not from its
    // name.
    EXPECT_EQ(ExitTrouble, Check({"absent.txt"}, "profession").code);
}

} // namespace
