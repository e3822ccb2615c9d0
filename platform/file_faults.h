// The test build's seam in the file layer: the Nth file operation from now fails, or the
// operation a test aims at by what it does (its step, its file's name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/io_result.h"
#include "platform/file.h"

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
// always unless the build defines TAV_FILE_FAULTS. The name is the file's (for an
// operation on a handle, the name it was opened by; for a rename, the name it lands on),
// the access an open's.
IoResult TakeFileFault(FileOperation operation);
IoResult TakeFileFault(FileOperation operation, const std::string& name,
                       std::optional<FileAccess> access = std::nullopt);
// The handle's file name, for the faults aimed at it; forgotten when the handle closes.
void NoteFileHandleName(intptr_t handle, const std::string& name);
std::string FileHandleName(intptr_t handle);
void ForgetFileHandleName(intptr_t handle);

// An operation by what it does: its kind, the end of its file's name (empty: any file) and,
// for an open, its access; the nth such operation from now (1 the next) is the one.
struct FileFaultAim {
    FileOperation operation = FileOperation::Open;
    std::string nameEnd;
    std::optional<FileAccess> access;
    int nth = 1;
};
// The steps of a change of a whole file (a deletion, say), whatever their order: the lock,
// the check that the name stands for a regular file, the new file written beside, the
// rename over the old one, and the file taken again under its name.
FileFaultAim AtLock();
FileFaultAim AtNameCheck(const std::string& name);
FileFaultAim AtNewFile();
FileFaultAim AtRename();
FileFaultAim AtReopen(const std::string& name);
// The aimed operation fails with code; several aims may be armed at once, each failing
// once. InjectFileFault(0, IoOk) disarms them all.
void InjectFileFaultAt(FileFaultAim aim, IoResult code);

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
// Whether the armed fault has been taken; for aims, whether every one has.
bool FileFaultTaken();
// Whether this build has the seam at all (a test of a step that is never reached fails; one
// in a build without the seam is skipped).
bool FileFaultSeamBuilt();
