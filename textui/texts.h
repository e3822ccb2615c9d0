// Texts of the dialogs.
#pragma once

#include "common/cp866.h"

inline constexpr std::string_view MessageTitle = "ВНИМАНИЕ!"_cp;
