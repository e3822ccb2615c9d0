// The working folder's settings, tav.cfg: lines "name=value" in UTF-8, '#' starts a comment.
#pragma once

#include <string>

#include "common/io_result.h"

inline constexpr const char* SettingsFileName = "tav.cfg";

struct Settings {
    std::string base;
    std::string presenter; // "screen"|"tablet"
};

// A missing file: ok, settings empty. Unknown names are passed over.
IoResult ReadSettingsFile(const char* path, Settings& settings);
// Whole-file replace: the known names written anew, every other line of the file kept.
IoResult WriteSettingsFile(const char* path, const Settings& settings);
