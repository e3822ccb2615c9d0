// The working folder's settings file: what is read from it, and what a rewrite keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/settings_file.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(SettingsFile, ReadsTheKnownNamesAndPassesOverTheRest) {
    struct Case {
        const char* name;
        const char* text;
        const char* base;
        const char* presenter;
    };
    const Case cases[] = {
        {"empty", "", "", ""},
        {"both", "base=/srv/tav/tav.BAZ\npresenter=tablet\n", "/srv/tav/tav.BAZ", "tablet"},
        {"spaces, CR LF, comments and unknown names",
         "# the practice's settings\r\n  base = ../общая/tav.BAZ \r\ncolour=blue\n#base=old\n",
         "../общая/tav.BAZ", ""},
        {"no line end at the end, a line without '='", "presenter=screen\njunk\nbase=b", "b",
         "screen"},
        {"the last of two lines wins", "base=a\nbase=b\n", "b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes("tav.cfg", c.text);
        Settings settings{"stale", "stale"};
        ASSERT_EQ(IoOk, ReadSettingsFile("tav.cfg", settings));
        EXPECT_EQ(c.base, settings.base);
        EXPECT_EQ(c.presenter, settings.presenter);
    }
    fs::remove("tav.cfg");
    Settings settings{"stale", "stale"};
    EXPECT_EQ(IoOk, ReadSettingsFile("tav.cfg", settings)) << "a missing file is no fault";
    EXPECT_EQ("", settings.base);
    fs::create_directory("tav.cfg");
    EXPECT_EQ(IoNotRegularFile, ReadSettingsFile("tav.cfg", settings));
    fs::remove("tav.cfg");
}

TEST(SettingsFile, ARewriteKeepsCommentsAndUnknownLinesAndReplacesTheKnownOnes) {
    WriteFileBytes("tav.cfg", "# kept\nbase=old\ncolour=blue\npresenter=screen\n");
    ASSERT_EQ(IoOk, WriteSettingsFile("tav.cfg", {"/srv/tav/tav.BAZ", ""}));
    EXPECT_EQ("# kept\ncolour=blue\nbase=/srv/tav/tav.BAZ\n", ReadFileBytes("tav.cfg"));
    Settings settings;
    ASSERT_EQ(IoOk, ReadSettingsFile("tav.cfg", settings));
    EXPECT_EQ("/srv/tav/tav.BAZ", settings.base);
    EXPECT_EQ("", settings.presenter) << "an empty value drops its line";
    fs::remove("tav.cfg");
    ASSERT_EQ(IoOk, WriteSettingsFile("tav.cfg", {"", "tablet"}));
    EXPECT_EQ("presenter=tablet\n", ReadFileBytes("tav.cfg"));
    fs::remove("tav.cfg");
}

} // namespace
