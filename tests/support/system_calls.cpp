// Fresh folders and FIFOs for the tests, on either system.
#include "tests/support/system_calls.h"

#include <cstdlib>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

// Gives tests temporary folders, environment settings and FIFOs, telling of failure by an empty
// path or false. A folder name counts as fresh only once create_directory itself has made it, so
// two test programs running together cannot share one.
std::filesystem::path MakeFreshDirectory(const std::string& prefix) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    // Both bounds are inclusive, and sizeof counts the closing zero: 37 - 2 = 35, the index of
    // '9'.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += Letters[pick(random)];
        std::error_code error;
        // False with no error when the name is taken: another try.
        if (std::filesystem::create_directory(temporary / name, error))
            return temporary / name;
        if (error)
            return {};
    }
    return {};
}

bool SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    return _putenv_s(name, value.c_str()) == 0;
#else
    // The 1 lets setenv replace a value already set.
    return setenv(name, value.c_str(), 1) == 0;
#endif
}

bool MakeFifo(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return mkfifo(path.c_str(), 0600) == 0;
#endif
}
