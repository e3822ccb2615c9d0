// The test build's seam in the file layer: the Nth file operation from now fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/io_result.h"

enum class FileOperation {
    Open,
    Read,
    Write,
    Truncate,
    Flush,
    Size,
    Mode,
    Close,
    Rename,
    Remove,
    Identify,
    Lock,
    FlushDirectory,
};

// Counts every operation of the layer and decides whether this one fails, and with what.
// An implementation of the layer calls it first thing in every operation; it answers IoOk
// always unless the build defines TAV_FILE_FAULTS.
IoResult TakeFileFault(FileOperation operation);

// The nth operation from now (1 is the next one) fails with code, and so do the count - 1
// operations after it; n = 0 disarms the seam.
void InjectFileFault(int n, IoResult code, int count = 1);
// The same, counting only operations of one kind.
void InjectFileFaultOn(FileOperation operation, int n, IoResult code);
// The nth operation from now ends the process with SIGKILL: a write after landing what lies
// before its first page edge (as the system stops a killed write only between pages), any
// other operation before it runs. 0 disarms it.
void KillAtFileOperation(int n);
// What TakeFileFault answers when the process is to die there; then call DieAtFileOperation.
inline constexpr IoResult FileKillDue{-9};
[[noreturn]] void DieAtFileOperation();
// How many of a write's bytes land before the injected fault stops it: for a kill, what
// lies before its first page edge (none for a write inside one page); else the first half,
// as a full disk stops a write part of the way.
std::size_t BytesBeforeWriteFault(IoResult fault, int64_t offset, std::size_t size);

// The next temporary names of replacements end in these suffixes instead of fresh ones (a
// test plants files at them first); an empty list gives fresh ones again.
void ForceTemporarySuffixes(std::vector<std::string> suffixes);
// The forced suffix to use next, or an empty one.
std::string TakeForcedTemporarySuffix();

// Operations counted since the seam was last armed or disarmed.
int FileOperationsCounted();
// Whether the armed fault has been taken.
bool FileFaultTaken();
