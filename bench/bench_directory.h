// What the database benchmarks share: a fresh working directory and the time since a start.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/base_file.h"
#include "platform/headless/headless.h"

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
        CloseBaseFile();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;
};

inline double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
