// The working folder's settings file: what is read, and what a rewrite keeps.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/settings_file.h"
#include "tests/common/test_files.h"

TEST(SettingsFile, MissingFileReadsAsNoSettingsAndCommentsAndUnknownNamesArePassedOver) {
    // Filled beforehand to show that reading clears both values even when there is no file.
    Settings settings{"old", "tablet"};
    ASSERT_EQ(ReadSettingsFile("tav.cfg", settings), IoOk);
    EXPECT_EQ(settings.base, "");
    EXPECT_EQ(settings.presenter, "");

    // A commented setting does not count, spaces around name and value and the CR are dropped, and
    // the last line needs no line end. The space inside the base's name stays.
    WriteFileBytes("tav.cfg", "# presenter=screen\r\n  presenter = tablet \r\ncolour=blue\n"
                              "no equals sign\nbase=Общая база.BAZ");
    ASSERT_EQ(ReadSettingsFile("tav.cfg", settings), IoOk);
    EXPECT_EQ(settings.presenter, "tablet");
    EXPECT_EQ(settings.base, "Общая база.BAZ");
}

TEST(SettingsFile, RewriteReplacesTheKnownLinesInPlaceAndKeepsEveryOtherLine) {
    WriteFileBytes("tav.cfg", "# kept\ncolour=blue\npresenter=screen\nbase=a.BAZ\npresenter=x\n");
    // Of the two presenter lines the first takes the new value and the second goes, so a name is
    // left on one line.
    ASSERT_EQ(WriteSettingsFile("tav.cfg", {"a.BAZ", "tablet"}), IoOk);
    EXPECT_EQ(ReadFileBytes("tav.cfg"), "# kept\ncolour=blue\npresenter=tablet\nbase=a.BAZ\n");

    // A name with no value is dropped; a new one goes at the end.
    ASSERT_EQ(WriteSettingsFile("tav.cfg", {"", "screen"}), IoOk);
    EXPECT_EQ(ReadFileBytes("tav.cfg"), "# kept\ncolour=blue\npresenter=screen\n");
    std::filesystem::remove("tav.cfg");
    // With no file to keep lines from, a new one is made, and the empty base gets no line.
    ASSERT_EQ(WriteSettingsFile("tav.cfg", {"", "tablet"}), IoOk);
    EXPECT_EQ(ReadFileBytes("tav.cfg"), "presenter=tablet\n");
}

// Reading must not take the folder for a missing file, which would give IoOk and empty settings.
TEST(SettingsFile, AFolderInTheFilesPlaceIsAnErrorNotAnEmptySetting) {
    std::filesystem::create_directory("tav.cfg");
    Settings settings;
    EXPECT_NE(ReadSettingsFile("tav.cfg", settings), IoOk);
    EXPECT_NE(WriteSettingsFile("tav.cfg", {"", "tablet"}), IoOk);
    std::filesystem::remove("tav.cfg");
}
