// The one file layer of both programs: regular files only, explicit offsets, every result a code.
// One front end (file/front.cpp: the regular-file rule, the fault seam of file_faults.h) over
// each system's own calls (file/system.h, given by file/posix.cpp or win32/file.cpp);
// file/replacement.cpp builds the replacement of a whole file on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/io_result.h"

// An open file of this layer; the handle's meaning belongs to the implementation.
struct FileHandle {
    intptr_t handle = -1;

    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // Closes a file still open, its result lost: call CloseFile to see it.
    ~FileHandle();
};

enum class FileAccess {
    Read,       // an existing file, for reading
    Update,     // an existing file, for reading and writing
    OpenOrMake, // for reading and writing, made empty when missing, content kept
    MakeEmpty,  // for reading and writing, made empty whether it exists or not
};

// Opens name only when it is a regular file, decided without waiting on it (a FIFO or a
// device is never waited for). IoFileMissing when there is none, IoNotRegularFile when it
// is anything but a regular file, the system's code for any other failure; IoAlreadyOpen
// for a handle in use. Every operation on a handle that is not open gives IoNotOpen.
[[nodiscard]] IoResult OpenFile(FileHandle& file, const std::string& name, FileAccess access);
bool FileIsOpen(const FileHandle& file);

// Up to size bytes at offset; got is less than size only at the end of the file.
[[nodiscard]] IoResult ReadFileAt(FileHandle& file, int64_t offset, void* bytes, std::size_t size,
                                  std::size_t& got);
// All size bytes at offset, or a code; a failed write may have written part of them.
[[nodiscard]] IoResult WriteFileAt(FileHandle& file, int64_t offset, const void* bytes,
                                   std::size_t size);
[[nodiscard]] IoResult TruncateFile(FileHandle& file, int64_t size);
// Hands everything written to the storage; a failure here means the data may be lost.
[[nodiscard]] IoResult FlushFile(FileHandle& file);
[[nodiscard]] IoResult FileSize(FileHandle& file, int64_t& size);
// The handle is released whatever the result.
[[nodiscard]] IoResult CloseFile(FileHandle& file);

// Gives from the name to; an existing file of that name is replaced in one step.
[[nodiscard]] IoResult RenameFile(const std::string& from, const std::string& to);
// IoFileMissing when there is no such file.
[[nodiscard]] IoResult RemoveFile(const std::string& name);
// Gives the open file the permissions of the file named like (a replacement keeps those of
// the file it replaces); nothing changes when there is no such file.
[[nodiscard]] IoResult MatchFileMode(FileHandle& file, const std::string& like);
// The layer's code for a failure of the C library's own calls (errno), for the few places
// that read standard input or write standard output themselves.
IoResult ResultOfErrno(int error);
// The file that name stands for: the target of a symbolic link, otherwise name itself.
std::string ResolvedFileName(const std::string& name);

// A file that replaces another as a whole: written beside it under another name, flushed,
// and renamed over it, so a failure at any step leaves the old content in place. A name
// that is a symbolic link keeps it: the file it points to is the one replaced.
struct ReplacementFile {
    FileHandle file;
    std::string name;
    std::string temporary;
};

// Opens the empty file beside name that CommitReplacement puts in its place.
[[nodiscard]] IoResult BeginReplacement(ReplacementFile& replacement, const std::string& name);
// Flushes, closes and renames; on any failure the new file is removed and name is untouched.
[[nodiscard]] IoResult CommitReplacement(ReplacementFile& replacement);
// Gives the new content up; name keeps its old content.
void AbandonReplacement(ReplacementFile& replacement);
// The whole replacement in one call: name's content becomes the size bytes, or stays as it
// was when any step fails.
[[nodiscard]] IoResult ReplaceWholeFile(const std::string& name, const void* bytes,
                                        std::size_t size);
