// "2" of the formula window: the sheet of the selected subject as tav.pdf, and its print job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "documents/print_sheet.h"
#include "platform/file_faults.h"
#include "tests/support/base_fixture.h"

namespace {

using namespace base_fixture;
namespace fs = std::filesystem;

// Gives each test a base of three records and a shell script named lp that stands in for the print
// spooler and keeps what it was handed.
class PrintSheetTest : public BaseFileTest {
  protected:
    // The search path belongs to the whole process, so it is kept here and put back after each
    // test.
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        BaseFileTest::SetUp();
        // The subject of records 0 and 2, another between them.
        BaseRecord other = LiveRecord(1);
        BaseRecord first = LiveRecord(0), second = LiveRecord(0);
        // The same subject on another date, so the sheet has two examinations to gather around the
        // stranger's record.
        second.date.Assign("95/04/01");
        WriteFile(BaseFileName, Bytes(first) + Bytes(other) + Bytes(second));
        ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
        fs::create_directory("bin");
        // The script appends, so a second job would show as a second "job" line and as extra bytes
        // in lp-received.
        WriteFile("bin/lp", "#!/bin/sh\ncat >> lp-received\necho job >> lp-jobs\n");
        fs::permissions("bin/lp", fs::perms::owner_all);
        // The script's folder goes first, so it is found before a real lp; the old path stays
        // behind it because the script itself needs cat.
        setenv("PATH", ((fs::current_path() / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        BaseFileTest::TearDown();
    }
};

TEST_F(PrintSheetTest, WritesThePdfAndHandsTheSameBytesToTheSpooler) {
    SheetOutcome outcome = PrintSubjectSheet(ShellBase, 2, 2);
    EXPECT_EQ(SheetFailure::None, outcome.failure);
    const std::string pdf = ReadFile(SheetFileName);
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    // Compares what came through the spooler's input with the file on disk, byte for byte.
    EXPECT_EQ(pdf, ReadFile("lp-received"));
    EXPECT_EQ("job\n", ReadFile("lp-jobs"));
}

TEST_F(PrintSheetTest, AFullDiskKeepsTheOldFileAndPrintsNothing) {
    WriteFile(SheetFileName, "old sheet");
    InjectFileFaultOn(FileOperation::Write, 1, IoResult(ENOSPC));
    SheetOutcome outcome = PrintSubjectSheet(ShellBase, 0, 2);
    EXPECT_EQ(SheetFailure::File, outcome.failure);
    EXPECT_EQ(ENOSPC, outcome.code);
    EXPECT_EQ("old sheet", ReadFile(SheetFileName));
    // No lp-received means that the script was never run: a sheet that could not be saved is not
    // printed.
    EXPECT_FALSE(fs::exists("lp-received"));
}

TEST_F(PrintSheetTest, NoSpoolerIsAPrinterFailureWithTheFileWritten) {
    // The path now names a single folder that does not exist, so no lp can be found.
    setenv("PATH", (fs::current_path() / "nowhere").c_str(), 1);
    SheetOutcome outcome = PrintSubjectSheet(ShellBase, 0, 2);
    EXPECT_EQ(SheetFailure::Printer, outcome.failure);
    EXPECT_EQ(2, outcome.code);
    // The file is complete although the printing failed, so the user still has the sheet.
    EXPECT_TRUE(ReadFile(SheetFileName).starts_with("%PDF-"));
}

} // namespace
