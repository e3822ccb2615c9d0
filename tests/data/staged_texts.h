// The staged text bases and description, read as the installation ships them.
#pragma once

#include <filesystem>
#include <string>

#include "tests/common/test_files.h"

inline std::string StagedPath(const std::string& name) {
    return std::string(TAV_STAGE_DIR) + "/" + name;
}

inline std::string StagedBytes(const std::string& name) {
    return ReadFileBytes(StagedPath(name));
}

// Puts the staged file into the test's working directory, where the shell looks for it.
inline void CopyStaged(const std::string& name) {
    std::filesystem::copy_file(StagedPath(name), name,
                               std::filesystem::copy_options::overwrite_existing);
}
