// IoResult: the outcome of a file operation, as the code the user is shown.
#pragma once

// 0 on success, otherwise the system's error code (errno) or one of the codes below.
using IoResult = int;

inline constexpr IoResult IoOk = 0;
inline constexpr IoResult IoFileMissing = 2;
inline constexpr IoResult IoReadPastEnd = 100;
// The name is a directory, a device, a FIFO or a socket: the programs read and write
// regular files only.
inline constexpr IoResult IoNotRegularFile = 21;
