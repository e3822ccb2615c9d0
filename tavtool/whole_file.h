// A whole text file, or standard input, read into memory.
#pragma once

#include <string>

#include "common/io_result.h"

#include <cstddef>

// The file at path ("-" for standard input) appended to text, up to limit bytes: a longer
// one is read no further and tooLarge set. A regular file only (IoNotRegularFile
// otherwise); IoFileMissing when there is no such file, the system's code for any other
// failure.
IoResult ReadWholeFile(const std::string& path, std::string& text, std::size_t limit,
                       bool& tooLarge);
