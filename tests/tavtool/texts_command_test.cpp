// tavtool texts: what an edited text base has gone wrong in, each as one line with its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp866.h"
#include "tavtool/commands.h"
#include "tavtool/exit_codes.h"
#include "tests/common/test_files.h"

namespace {

// Checks CheckTexts by giving it good and damaged text bases and looking for the expected lines in
// its report. The bases are written to the current folder as tav1.txt or tav.txt, since the file
// name tells the command which kind of base it reads. Check() runs the command and gathers its
// exit code and both outputs in a Checked. The small cases are typed in full, while the larger
// ones are cut from the shipped base by Edited(), with LineOf() supplying the line numbers that
// the messages must carry. Tests overwrite these files freely, so each one writes what it needs
// first.
struct Checked {
    int code = 0;
    std::string out, err;
};

// An empty path list makes the command check both bases under their usual names. An empty method
// leaves the choice to the file name.
Checked Check(const std::vector<std::string>& paths, const std::string& method = "") {
    Output out(-1), err(-1);
    Checked c;
    c.code = CheckTexts(paths, method, out, err);
    c.out = std::string(out.Text());
    c.err = std::string(err.Text());
    return c;
}

// The CP866 base as UTF-8, as an editor may save it.
std::string Utf8Of(const std::string& cp866) {
    std::string text;
    // The cast to uint8_t matters where char is signed: the Cyrillic codes from 0x80 up would
    // otherwise be negative before the conversion.
    for (char ch : cp866)
        AppendUtf8(text, Cp866ToUnicode(uint8_t(ch)));
    return text;
}

// Only the end of the line is anchored, by the line break, so a message's tail is enough to match.
bool Says(const Checked& c, const std::string& line) {
    return c.out.find(line + "\n") != std::string::npos;
}

TEST(TextsCommand, TheShippedBasesHaveNothingToFix) {
    // Another test may have left a damaged base under the same name, so the copy must overwrite.
    for (const char* base : {"tav1.txt", "tav.txt"})
        std::filesystem::copy_file(std::string(TAV_STAGE_DIR) + "/" + base, base,
                                   std::filesystem::copy_options::overwrite_existing);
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
    // The file name selects the rules: tav1.txt cases are judged by single keys, tav.txt cases by
    // profile codes. "*h+.h-." can match no profile because a factor shows one sign at a time.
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
        // Lines beyond the listed ones are allowed, since a base this small lacks many other texts
        // as well.
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Says(checked, line)) << line << "\n--- said:\n" << checked.out;
    }
}

std::string Staged(const char* name) {
    return ReadFileBytes(std::string(TAV_STAGE_DIR) + "/" + name);
}

// The shipped base with the line holding `from` (and up to the line before `to`, or to the end
// when `to` is "$") replaced.
std::string Edited(std::string base, const std::string& from, const std::string& to,
                   const std::string& by) {
    // The search for `to` starts one past `from`, so a `to` that begins alike cannot match at the
    // same place. The text found for `to` itself stays in the base.
    const std::size_t at = base.find(from);
    const std::size_t end = to.empty()  ? at + from.size()
                            : to == "$" ? base.size()
                                        : base.find(to, at + 1);
    // EXPECT is used because ASSERT cannot return from a function that yields a value. If `from`
    // is absent, the replace below throws std::out_of_range.
    EXPECT_NE(std::string::npos, at);
    EXPECT_NE(std::string::npos, end);
    return base.replace(at, end - at, by);
}

// The line number of the first line that is `line` in the base.
std::string LineOf(const std::string& base, const std::string& line) {
    // The breaks on both sides force a whole-line match, so "*h+." is not found inside a longer
    // key line; the base's very first line cannot be found this way. In "a\r\n*h+.\r\n" the match
    // is at 2, one line break is counted up to it, and the result is 2.
    const std::size_t at = base.find("\n" + line + "\r\n");
    EXPECT_NE(std::string::npos, at) << line;
    return std::to_string(std::count(base.begin(), base.begin() + std::ptrdiff_t(at) + 1, '\n') +
                          1);
}

// How a base edited by hand goes wrong, found both alone and against the shipped base.
TEST(TextsCommand, DamagedShippedBasesAreNamedAloneAndAgainstTheShippedOne) {
    const std::string shipped = Staged("tav1.txt");
    WriteFileBytes("shipped.txt", shipped);
    const std::string common = "*h+. h-. s+. s-. e+. e-. hy+. hy-. k+. k-. p+. p-. d+. d-. m+. m-.";
    const std::string commonLine = LineOf(shipped, common);
    const std::string onlyCommon = ": the key %s has no section of its own, only the common "
                                   "section of \"" +
                                   common + "\": was its key line or its text deleted?";
    // The line number comes from the shipped base, so it fits an edited base only while the common
    // key line stands above the edit. The template is copied on each call because replace changes
    // it.
    auto only = [&](const std::string& key) {
        std::string text = onlyCommon;
        return "tav1.txt:" + commonLine + text.replace(text.find("%s"), 2, key);
    };
    struct Case {
        const char* name;
        std::string bytes;
        // Lines in `alone` are matched up to their line break, those in `against` without one. An
        // empty list still leaves the exit code to be checked.
        std::vector<std::string> alone, against; // lines said; against: their starts
    };
    std::string amp = shipped;
    // p-'s short lines, those beginning with "&", lose their mark.
    const std::size_t p = amp.find("\r\n*p-.\r\n");
    // Starting past the section's own "\r\n*" makes this the next key line, which bounds the loop
    // below. Swapping one character for another keeps offsets and line numbers unchanged.
    const std::size_t d = amp.find("\r\n*", p + 4);
    for (std::size_t i = p + 1; i < d; ++i)
        if (amp[i] == '&' && amp[i - 1] == '\n')
            amp[i] = ' ';
    const std::string h = LineOf(shipped, "*h+.");
    const std::string m = LineOf(shipped, "*m-.");
    // The same damage reads differently in the two runs. Without its key line, h+ alone is seen to
    // fall back on the common section; against the shipped base the missing line itself is named,
    // with its shipped number. In the UTF-8 case the added line sits right below *00., hence the +
    // 1, and the conversion leaves line breaks alone, so the CP866 line number still holds.
    const Case cases[] = {
        {"the key line of h+ deleted",
         Edited(shipped, "\n*h+.\r\n", "", "\n"),
         {only("h+.")},
         {"tav1.txt: the key line \"*h+.\" of the shipped base (its line " + h +
          ") is missing: its text now belongs to the section before it"}},
        {"the text of h+ deleted, a blank line left",
         Edited(shipped, "\n*h+.\r\n", "\n*h-.\r\n", "\n*h+.\r\n\r\n"),
         {"tav1.txt:" + h +
          ": the key line \"*h+.\" is followed by blank lines only: its text "
          "is missing"},
         {"tav1.txt:" + h +
          ": the key line \"*h+.\" now shares its text with *h-.; in the "
          "shipped base with no other"}},
        {"the text of m- deleted",
         Edited(shipped, "\n*m-.\r\n", "$", "\n*m-.\r\n"),
         {only("m-.")},
         {"tav1.txt:" + m + ": the section of the key line \"*m-.\" has 0 lines of text"}},
        {"p- without short lines",
         amp,
         {"tav1.txt: the key p-. has no short text (no line beginning with &): a report that "
          "names it after another key says that its short text is missing"},
         {}},
        {"typographic characters in UTF-8",
         Edited(Utf8Of(shipped), "\n*00.\r\n", "", "\n*00.\r\nТире — «кавычки» и… ✓\r\n"),
         {"tav1.txt:" + std::to_string(std::stoi(LineOf(shipped, "*00.")) + 1) +
              ": \"—\" is not in code page 866: the report writes \"-\"",
          "\"«\" is not in code page 866: the report writes \"\"\"",
          "\"…\" is not in code page 866: the report writes \"...\"",
          "\"✓\" is not in code page 866: the report writes \"?\""},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("tav1.txt", c.bytes);
        Checked alone = Check({"tav1.txt"});
        EXPECT_EQ(ExitFindings, alone.code);
        for (const std::string& line : c.alone)
            EXPECT_NE(std::string::npos, alone.out.find(line + "\n")) << line << "\n--- said:\n"
                                                                      << alone.out;
        Output out(-1), err(-1);
        // This overload takes the reference base as its third argument; shipped.txt is never
        // edited, so each case is compared with the same text.
        const int code = CheckTexts({"tav1.txt"}, "", "shipped.txt", out, err);
        const std::string said(out.Text());
        EXPECT_EQ(ExitFindings, code) << err.Text();
        for (const std::string& line : c.against)
            EXPECT_NE(std::string::npos, said.find(line)) << line << "\n--- said:\n" << said;
    }
    // The shipped base against itself: nothing to fix.
    WriteFileBytes("tav1.txt", shipped);
    Output out(-1), err(-1);
    EXPECT_EQ(ExitOk, CheckTexts({"tav1.txt"}, "", "shipped.txt", out, err));
    EXPECT_EQ("tav1.txt: nothing to fix\n", std::string(out.Text()));
}

TEST(TextsCommand, ABaseOfAnotherNameNeedsItsMethodAndAMissingOneIsAFileError) {
    WriteFileBytes("mine.txt", "*\r\nx\r\n");
    // The name mine.txt tells no method, so the command gives up before any finding; naming the
    // method lets the same file be checked.
    EXPECT_EQ(ExitTrouble, Check({"mine.txt"}).code);
    Checked c = Check({"mine.txt"}, "psychoanalysis");
    EXPECT_EQ(ExitFindings, c.code); // every vector lacks its texts
    // The method is given here, so the trouble can only come from the absent file.
    EXPECT_EQ(ExitTrouble, Check({"absent.txt"}, "profession").code);
}

} // namespace
