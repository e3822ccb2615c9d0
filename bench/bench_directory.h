// What the database benchmarks share: a fresh working directory, the time since a start, the
// raw read of a whole file and sound counts for sample records.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/base_record.h"
#include "common/choice_counts.h"
#include "database/base_file.h"
#include "platform/headless/headless.h"
#include "shell/exam_state.h"

// A fresh directory for the file, left again (with the database closed) when the benchmark ends.
struct BenchDirectory {
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::path dir;
    BenchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tav-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            dir = pattern;
            std::filesystem::current_path(dir);
        }
        InstallHeadless();
    }
    ~BenchDirectory() {
        [[maybe_unused]] IoResult closed = CloseBaseFile(ShellBase);
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;
};

inline double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The baseline of the benchmarks over a whole file: all of it in 64 KiB reads.
inline double RawFileRead(const char* path) {
    auto start = std::chrono::steady_clock::now();
    std::vector<char> buffer(64 * 1024);
    int fd = ::open(path, O_RDONLY);
    while (::read(fd, buffer.data(), buffer.size()) > 0)
        benchmark::ClobberMemory();
    ::close(fd);
    return Seconds(start);
}

// Counts of both rounds that add up to 6 a factor, varied by n.
inline void SetSampleCounts(BaseRecord& record, int n) {
    for (int f = 0; f < 8; ++f) {
        const int liked = (n + f) % 4, disliked = (n / 3 + f) % 3;
        record.counts[LikedIndex(f)] = int16_t(liked);
        record.counts[DislikedIndex(f)] = int16_t(disliked);
        record.counts[ComparativeLikedIndex(f)] = int16_t((6 - liked - disliked) / 2);
        record.counts[ComparativeDislikedIndex(f)] =
            int16_t(6 - liked - disliked - (6 - liked - disliked) / 2);
    }
}
