// The printer device through a stand-in lp placed first on PATH.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/cp866.h"
#include "platform/printer.h"
#include "tests/support/base_fixture.h"

namespace {

namespace fs = std::filesystem;
using base_fixture::ReadFile;
using base_fixture::WriteFile;

// Puts a script named lp in ./bin, first on PATH; restores PATH after.
class PrinterTest : public testing::Test {
  protected:
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void InstallLp(const std::string& body) {
        fs::create_directory("bin");
        WriteFile("bin/lp", "#!/bin/sh\n" + body);
        fs::permissions("bin/lp", fs::perms::owner_all);
        setenv("PATH", ((fs::current_path() / "bin").string() + ":" + savedPath).c_str(), 1);
    }
    // The system's own lp is on PATH too: only an empty ./bin finds no lp at all.
    void OnlyEmptyBin() {
        fs::create_directory("bin");
        setenv("PATH", (fs::current_path() / "bin").c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }
};

TEST_F(PrinterTest, TheSpoolerReceivesTheTextAsUtf8AndNamesTheJob) {
    InstallLp("printf '%s\\n' \"$@\" > lp-args\ncat > lp-received\n"
              "echo 'request id is audit-3 (1 file(s))'\n");
    const std::string text =
        std::string(60, '_') + "\r\n" + std::string("   Велартон\r\n"_cp) + "\xB0\r\n";
    PrintOutcome outcome = PrintText(text);
    EXPECT_EQ(0, outcome.code);
    EXPECT_EQ(PrintFault::None, outcome.fault);
    EXPECT_EQ(std::string(60, '_') + "\r\n   Велартон\r\n░\r\n", ReadFile("lp-received"));
    EXPECT_EQ("\n", ReadFile("lp-args"));
    EXPECT_EQ("audit-3", outcome.job);
}

// The job's name only as lp's answer gives it, and only when it cannot pass for an option.
TEST_F(PrinterTest, TheJobIsNamedOnlyWhenLpNamesItPlainly) {
    const struct {
        const char* answer;
        const char* job;
    } cases[] = {
        {"request id is PRN-1 (1 file(s))", "PRN-1"},
        {"", ""},
        {"request id is -x (1 file(s))", ""},
        {"request id is a;b (1 file(s))", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove_all("bin");
        InstallLp(std::string("cat >/dev/null\necho '") + c.answer + "'\n");
        PrintOutcome outcome = PrintText("x");
        EXPECT_EQ(0, outcome.code);
        EXPECT_EQ(c.job, outcome.job);
    }
}

// An lp past the limit is stopped with what it started, and the job it named is cancelled.
TEST_F(PrinterTest, ASpoolerPastTheLimitIsStoppedAndItsJobCancelled) {
    const struct {
        const char* name;
        const char* script;
        const char* cancelled; // what cancel was given, "" for no call
    } cases[] = {
        {"never reads", "sleep 100\n", ""},
        {"named its job, then hangs",
         "cat >/dev/null\necho 'request id is audit-3 (1 file(s))'\nsleep 100\n", "audit-3\n"},
        {"ignores the request to stop", "trap '' TERM\ncat >/dev/null\nsleep 100\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("bin");
        fs::remove("cancel-args");
        InstallLp(c.script);
        WriteFile("bin/cancel", "#!/bin/sh\nprintf '%s\\n' \"$@\" > cancel-args\n");
        fs::permissions("bin/cancel", fs::perms::owner_all);
        PrintOutcome outcome = PrintText(std::string(1 << 20, 'x'), 300);
        EXPECT_EQ(PrintFault::NotResponding, outcome.fault);
        EXPECT_NE(0, outcome.code);
        EXPECT_EQ("", outcome.job);
        EXPECT_EQ(c.cancelled, fs::exists("cancel-args") ? ReadFile("cancel-args") : "");
    }
}

TEST_F(PrinterTest, FailuresComeBackAsCodesWithTheirReason) {
    struct Case {
        const char* name;
        const char* script; // nullptr: no lp on PATH at all
        int code;
        PrintFault fault;
        std::string says; // lp's first line of complaint, CP866
    };
    const Case cases[] = {
        {"no lp", nullptr, 2, PrintFault::NoSpooler, ""},
        {"lp refuses the job", "cat > /dev/null\nexit 1\n", 160, PrintFault::SpoolerRefused, ""},
        {"no scheduler",
         "echo 'lp: Error - Scheduler not responding.' >&2\necho second >&2\nexit 1\n", 160,
         PrintFault::SpoolerRefused, "lp: Error - Scheduler not responding."},
        {"its complaint in Russian, with a control character",
         "printf 'lp: Нет \\033[31mпринтера  \\n' >&2\nexit 1\n", 160, PrintFault::SpoolerRefused,
         std::string("lp: Нет [31mпринтера"_cp)},
        {"lp ends without reading", "exit 3\n", 160, PrintFault::SpoolerRefused, ""},
        {"lp stops reading but succeeds, talking", "exec 0<&-\necho odd >&2\nexit 0\n", 32,
         PrintFault::Other, ""},
    };
    // Enough text to fill the pipe, so a spooler that stops reading is noticed.
    const std::string text(1 << 20, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("bin");
        if (c.script) {
            InstallLp(c.script);
        } else {
            OnlyEmptyBin();
        }
        PrintOutcome outcome = PrintText(text);
        EXPECT_EQ(c.code, outcome.code);
        EXPECT_EQ(c.fault, outcome.fault);
        EXPECT_EQ(c.says, outcome.spoolerSays);
        struct sigaction now = {};
        sigaction(SIGPIPE, nullptr, &now);
        EXPECT_EQ(SIG_DFL, now.sa_handler);
    }
}

} // namespace
