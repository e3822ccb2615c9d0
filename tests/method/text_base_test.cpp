// Which sections of a text base the two readers copy, and how they copy their lines.
#include <gtest/gtest.h>

#include <string>

#include "method/text_base.h"
#include "tests/common/test_files.h"

namespace {

enum class Reader { Profession, Psychoanalysis };

// Only one of key and codes is used, depending on the reader; Keyed and Matching leave the other
// empty.
struct Pass {
    Reader reader;
    std::string key; // profession: the key
    ProfileCodeSet codes;
    // False copies only the lines marked with "&".
    bool full = true;
};

// The two sets differ only in the s code, so a key line "*h+.s-." matches this one and not the
// next.
const ProfileCodeSet HPlusSMinus = {"h+.", "s-.", "e0.", "hy0.", "k+.", "p0.", "d0.", "m0."};
const ProfileCodeSet HPlusSZero = {"h+.", "s0.", "e0.", "hy0.", "k+.", "p0.", "d0.", "m0."};

Pass Keyed(std::string key, bool full = true) {
    return {Reader::Profession, std::move(key), {}, full};
}
Pass Matching(const ProfileCodeSet& codes, bool full = true) {
    return {Reader::Psychoanalysis, "", codes, full};
}

// Runs one reader over base and gives what it wrote to the report.
std::string Copied(std::string_view base, const Pass& pass) {
    // Each call rewrites the same file and opens it afresh, so no case depends on the one before.
    WriteFileBytes("base", base);
    TextReader reader;
    // ASSERT_EQ cannot stand here, because it returns without a value and this function returns a
    // string.
    EXPECT_EQ(OpenTextFile(reader, "base"), IoOk);
    std::string report;
    if (pass.reader == Reader::Profession)
        PrintKeyedSections(reader, report, pass.key, pass.full);
    else
        PrintMatchingSections(reader, report, pass.codes, pass.full);
    return report;
}

} // namespace

TEST(TextBase, KeyLinesSelectSections) {
    struct Case {
        const char* name;
        std::string base;
        Pass pass;
        std::string written;
    };
    // Shared by two cases to show the readers differ: for h+. the profession reader ends up with
    // k-. and skips the section, while the other reader accepts it on the first line alone.
    const std::string hPlusThenKMinus = "*h+.\r\n*k-.\r\nT\r\n";
    // The full stop belongs to the key, which is why "h+." is not found in "*h+!.". In the "etc."
    // case the extra stop makes a further code that no set holds, so the section is refused.
    const Case cases[] = {
        {"key in the key line", "*h+.\r\nT\r\n", Keyed("h+."), "T\r\n"},
        {"stronger sign is another key", "*h+!.\r\nT\r\n", Keyed("h+."), ""},
        {"hy is not h", "*hy+.\r\nT\r\n", Keyed("h+."), ""},
        {"one key line for two keys", "*h+. k-.\r\nT\r\n", Keyed("k-."), "T\r\n"},
        {"star alone in every report", "*\r\nT\r\n", Matching(HPlusSZero), "T\r\n"},
        {"every listed code present", "*h+.s-.\r\nT\r\n", Matching(HPlusSMinus), "T\r\n"},
        {"one of two codes present", "*h+.s-.\r\nT\r\n", Matching(HPlusSZero), ""},
        {"full stop outside a code", "*h+. etc.\r\nT\r\n", Matching(HPlusSMinus), ""},
        {"profession: last of consecutive key lines decides", hPlusThenKMinus, Keyed("h+."), ""},
        {"psychoanalysis: consecutive key lines are alternatives", hPlusThenKMinus,
         Matching(HPlusSMinus), "T\r\n"},
        {"every selected section in file order", "*h+.\r\nA\r\n*s-.\r\nB\r\n*h+.\r\nC\r\n",
         Keyed("h+."), "A\r\nC\r\n"},
        {"lines before the first key line", "x\r\n*h+.\r\nT\r\n", Matching(HPlusSMinus), "T\r\n"},
        {"key line at the end has no section", "*h+.\r\nT\r\n*h+.", Keyed("h+."), "T\r\n"},
        {"last line without its end", "*h+.\r\nA\r\nB", Matching(HPlusSMinus), "A\r\nB\r\n"},
        {"a single line writes nothing", "*h+.", Keyed("h+."), ""},
        {"empty base", "", Matching(HPlusSMinus), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Copied(c.base, c.pass), c.written) << c.name;
}

TEST(TextBase, FullAndShortForms) {
    // The empty line after "always" is an ordinary one, so the short form drops it; the blank line
    // left there comes from the bare "&".
    const std::string base = "*h+.\r\n&always\r\n\r\nordinary\r\n&\r\n*s-.\r\nother\r\n";
    const std::string full = "always\r\n\r\nordinary\r\n\r\n";
    const std::string brief = "always\r\n\r\n"; // the bare "&" is an empty always-line
    EXPECT_EQ(Copied(base, Keyed("h+.", true)), full);
    EXPECT_EQ(Copied(base, Keyed("h+.", false)), brief);
    // The set with s0. is needed: with s-. the second section would be selected too and "other"
    // would be written.
    EXPECT_EQ(Copied(base, Matching(HPlusSZero, true)), full);
    EXPECT_EQ(Copied(base, Matching(HPlusSZero, false)), brief);
}

TEST(TextBase, AmpersandStarInsideASection) {
    const std::string base = "*h+.\r\nA\r\n&*k-.\r\nB\r\n";
    // The profession reader takes the rest for the next key line ...
    EXPECT_EQ(Copied(base, Keyed("h+.")), "A\r\n");
    // With its "&" taken off, the line selects the section after it like any key line.
    EXPECT_EQ(Copied(base, Keyed("k-.")), "B\r\n");
    // ... the psychoanalysis reader writes it as text of the section.
    EXPECT_EQ(Copied(base, Matching(HPlusSMinus)), "A\r\n*k-.\r\nB\r\n");
    // In the short form only the marked line is left; A and B are ordinary text.
    EXPECT_EQ(Copied(base, Matching(HPlusSMinus, false)), "*k-.\r\n");
}

TEST(TextBase, LongLineIsWrittenCutTo255Characters) {
    std::string line(300, 'L');
    // The first key takes 4 characters and the spaces 296, so "k-." starts at character 301.
    std::string keyLine = "*h+." + std::string(296, ' ') + "k-.";
    // The 45 characters past the limit are dropped and do not turn up as a line of their own.
    EXPECT_EQ(Copied("*h+.\r\n" + line + "\r\n", Keyed("h+.")), line.substr(0, 255) + "\r\n");
    // The "&" counts towards the 255 characters read, which leaves 254 of the text.
    EXPECT_EQ(Copied("*h+.\r\n&" + line + "\r\n", Matching(HPlusSMinus, false)),
              line.substr(0, 254) + "\r\n");
    // A key beyond character 255 of its key line is not seen.
    EXPECT_EQ(Copied(keyLine + "\r\nT\r\n", Keyed("k-.")), "");
}

TEST(TextBase, ReadingStopsAtCharacter26) {
    // The "A" before the character is still written and given a line end; "B" is never reached.
    EXPECT_EQ(Copied("*h+.\r\nA\x1A\r\nB\r\n", Keyed("h+.")), "A\r\n");
}
