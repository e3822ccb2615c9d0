// The keys of the profession method, most pronounced reactions first.
#pragma once

#include <string>
#include <vector>

#include "method/profile.h"

// At most this many texts go into one report: the first in full, the rest short.
inline constexpr int KeyedTextLimit = 4;

// Every key the profile gives ("h+.", "m-."), in the order they are tried.
std::vector<std::string> KeyCandidates(const Profile& profile);
