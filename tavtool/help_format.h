// tavtool's help in the user's language, its columns aligned by characters, not bytes.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>

// The argument library's formatter with every line padded by characters, so that Cyrillic
// names and descriptions line up; its labels in the user's language.
std::shared_ptr<CLI::Formatter> MakeHelpFormatter();
