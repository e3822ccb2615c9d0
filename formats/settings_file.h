// The working folder's settings, tav.cfg: lines "name=value" in UTF-8, '#' starts a comment.
#pragma once

#include <string>

#include "common/io_result.h"

inline constexpr const char* SettingsFileName = "tav.cfg";

struct Settings {
    std::string base;      // the database file, when it lies elsewhere than "tav.BAZ" here
    std::string presenter; // "screen" | "tablet"
};

// A missing file: ok, empty settings. Spaces around names and values are dropped; unknown
// names are ignored.
IoResult ReadSettingsFile(const char* path, Settings& settings);
// Whole-file replace: the known names take the given values (an empty value drops its
// line); comments and lines of unknown names are kept as they stood.
IoResult WriteSettingsFile(const char* path, const Settings& settings);
