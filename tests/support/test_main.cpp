// Test entry: every test starts on a fresh headless machine in a fresh working directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_faults.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_graphics.h"
#include "tests/support/system_calls.h"

namespace {

// Gives each test a newly installed headless machine and graphics, a reset file fault and a
// temporary working directory of its own. The directory that was current before is kept in home,
// so the end of the test can go back there and delete the folder; when no folder could be made,
// the test runs where it stands.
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
            // Owner rights are put back first, since a folder the test left without them could not
            // be emptied.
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
