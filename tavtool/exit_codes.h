// The exit codes of tavtool, as scripts that call it test them.
#pragma once

inline constexpr int ExitOk = 0;
// A check found problems, an import rejected rows, a search found nothing.
inline constexpr int ExitFindings = 1;
// Bad usage, or a file that cannot be read or written.
inline constexpr int ExitTrouble = 2;
