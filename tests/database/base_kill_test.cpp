// The database file killed with SIGKILL in a store and in a deletion at its largest size, at
// every one of their file operations (a write killed at a page edge) and at random moments:
// the file holds whole records only afterwards, and its live records are exactly those of
// before or those of after.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/base_fixture.h"

extern char** environ;

namespace {

using namespace base_fixture;
using Clock = std::chrono::steady_clock;

// Read in one piece: the files are megabytes long.
std::string WholeFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::string bytes(std::filesystem::file_size(name), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

struct Run {
    bool killed = false;
    int operations = 0;
    std::chrono::microseconds took{0};
};

// Starts the helper; with a delay of 0 or more it is killed that long after it says "go".
Run RunHelper(const char* operation, int killAt, std::chrono::microseconds delay) {
    int out[2];
    EXPECT_EQ(0, pipe(out));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string folder = std::filesystem::current_path().string();
    std::string at = std::to_string(killAt);
    char* argv[] = {const_cast<char*>(TAV_KILL_HELPER), folder.data(), const_cast<char*>(operation),
                    at.data(), nullptr};
    // No leak check at the helper's exit: it would only lengthen the run past the operation.
    std::vector<char*> env;
    std::string quiet = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.push_back(*e);
    env.push_back(quiet.data());
    env.push_back(nullptr);
    pid_t child = 0;
    EXPECT_EQ(0, posix_spawn(&child, TAV_KILL_HELPER, &actions, nullptr, argv, env.data()));
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char said[32] = {};
    EXPECT_EQ(2, read(out[0], said, 2));
    const auto started = Clock::now();
    Run run;
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
    } else {
        ssize_t n = read(out[0], said, sizeof said - 1);
        run.took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
        if (n > 5)
            run.operations = int(std::strtol(said + 5, nullptr, 10));
    }
    close(out[0]);
    int status = 0;
    EXPECT_EQ(child, waitpid(child, &status, 0));
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!run.killed) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return run;
}

struct KillCase {
    const char* operation;
    std::string before;
    std::string after;
};

// The live records as the scan finds them: everything up to the last record not free.
std::string LivePart(const std::string& image) {
    int last = int(image.size() / BaseRecordSize) - 1;
    while (last >= 0 && FreeAt(image, last))
        --last;
    return image.substr(0, std::size_t(last + 1) * BaseRecordSize);
}

// Whole records only, and the live ones exactly those of before or of after; what a free
// slot holds behind its mark means nothing.
void ExpectBeforeOrAfter(const KillCase& c, const std::string& what) {
    const std::string left = WholeFile(BaseFileName);
    EXPECT_EQ(0u, left.size() % BaseRecordSize) << what;
    EXPECT_TRUE(left.size() == c.before.size() || left.size() == c.after.size()) << what;
    const std::string live = LivePart(left);
    EXPECT_TRUE(live == LivePart(c.before) || live == LivePart(c.after)) << what;
}

void KillEverywhere(const KillCase& c, int randomKills) {
    WriteFile(BaseFileName, c.before);
    const Run clean = RunHelper(c.operation, 0, std::chrono::microseconds(-1));
    ASSERT_TRUE(c.after == WholeFile(BaseFileName)) << "the operation itself";
    ASSERT_GT(clean.operations, 0);
    int killed = 0;
    for (int n = 1; n <= clean.operations; ++n) {
        WriteFile(BaseFileName, c.before);
        Run run = RunHelper(c.operation, n, std::chrono::microseconds(-1));
        EXPECT_TRUE(run.killed) << "at operation " << n;
        killed += run.killed;
        ExpectBeforeOrAfter(c, "killed at operation " + std::to_string(n));
    }
    std::mt19937 random(177);
    for (int i = 0; i < randomKills; ++i) {
        WriteFile(BaseFileName, c.before);
        // Anywhere from the start to a little past the end of the clean run's operation.
        auto delay = std::chrono::microseconds(random() % (clean.took.count() * 5 / 4 + 1));
        killed += RunHelper(c.operation, 0, delay).killed;
        ExpectBeforeOrAfter(c, "killed after " + std::to_string(delay.count()) + " us");
    }
    std::printf("[ kills    ] %s: %d kills (one at each of its %d file operations, the rest at "
                "random moments), every file whole, its live records as before or as after\n",
                c.operation, killed, clean.operations);
}

TEST(BaseKillTest, AStoreKilledAnywhereLeavesTheFileBeforeOrAfter) {
    // The examination the helper stores.
    BaseRecord stored;
    stored.date.Assign("94/03/11");
    stored.surname.Assign("KILLED A B");
    stored.counts.fill(2);
    // The last slot there is; a free slot whose date lies across a page edge (32606); a
    // record added across one (32744).
    struct Case {
        int live;
        int free;
    };
    for (Case c : {Case{MaxBaseRecords - 1, 1}, Case{32606, 20}, Case{32744, 0}}) {
        SCOPED_TRACE(c.live);
        const std::string before = BaseImage(c.live, c.free);
        std::string after = before;
        after.resize(std::max(after.size(), std::size_t(c.live + 1) * BaseRecordSize));
        after.replace(std::size_t(c.live) * BaseRecordSize, BaseRecordSize, Bytes(stored));
        KillEverywhere({"store", before, after}, 20);
    }
}

TEST(BaseKillTest, ADeletionKilledAnywhereLeavesTheFileBeforeOrAfter) {
    const std::string before = BaseImage(MaxBaseRecords, 0);
    std::string after = before.substr(BaseRecordSize) + RecordAt(before, MaxBaseRecords - 1);
    after.replace(std::size_t(MaxBaseRecords - 1) * BaseRecordSize, 9,
                  "\x08"
                  "99999999");
    KillEverywhere({"delete", before, after}, 40);
}

} // namespace
