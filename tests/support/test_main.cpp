// Test entry: every test starts on a fresh headless machine in a fresh working directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_faults.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_graphics.h"
#include "tests/support/system_calls.h"

// The sanitizers' settings for every in-process test, read by their runtimes at start-up
// (an environment variable of the same name still adds to them): UBSan stops at the first
// report, LeakSanitizer passes over what the libraries keep until exit. The runtimes look
// for these functions by their reserved names.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
extern "C" const char* __lsan_default_options() {
    return "suppressions=" TAV_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

class FreshMachine : public testing::EmptyTestEventListener {
    std::filesystem::path home;
    std::filesystem::path workDir;

    void OnTestStart(const testing::TestInfo&) override {
        InstallHeadless();
        InstallHeadlessGraphics();
        InjectFileFault(0, IoOk);
        home = std::filesystem::current_path();
        workDir = MakeFreshDirectory("tav-test-");
        if (!workDir.empty())
            std::filesystem::current_path(workDir);
    }

    void OnTestEnd(const testing::TestInfo&) override {
        std::filesystem::current_path(home);
        std::error_code ignored;
        if (!workDir.empty()) {
            std::filesystem::permissions(workDir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
            std::filesystem::remove_all(workDir, ignored);
        }
        workDir.clear();
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshMachine);
    return RUN_ALL_TESTS();
}
