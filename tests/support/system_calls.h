// What tests make of the system beside the programs' own file layer: fresh folders and,
// where the system has them, FIFOs.
#pragma once

#include <filesystem>
#include <string>

// Creates a folder of a fresh name, prefix and six random letters, under the system's
// temporary folder; empty when none could be made.
std::filesystem::path MakeFreshDirectory(const std::string& prefix);
// Sets an environment variable for the rest of the test program; false when it cannot.
bool SetEnvironment(const char* name, const std::string& value);
// Makes a FIFO at path; false where the system has none (Windows) or it cannot be made.
bool MakeFifo(const std::string& path);
