// The one file layer of both programs: regular files only, explicit offsets, every result a code.
// One front end (file/front.cpp: the regular-file rule, the fault seam of file_faults.h) over
// each system's own calls (file_system.h, given by file/posix.cpp or win32/file.cpp);
// file/replacement.cpp builds the replacement of a whole file on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// A file the layer creates is readable and writable by its owner only, and by the group
// too where its directory is set-group-id (a folder shared by a group of examiners); an
// existing file keeps its permissions.
enum class FileAccess {
    Read,       // an existing file, for reading
    Update,     // an existing file, for reading and writing
    OpenOrMake, // for reading and writing, made empty when missing, content kept
    MakeEmpty,  // for reading and writing, made empty whether it exists or not
    MakeNew,    // a file that did not exist, made now; never through a symbolic link
    OpenHere,   // as OpenOrMake, but never through a symbolic link
    // A new file with no name, in the directory of the name given, until NameFile gives it
    // one: a program killed meanwhile leaves nothing behind. IoBadArgument where the system
    // or the file system has no such files.
    MakeUnnamed,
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

// Which file a handle or a name stands for (device and inode, or volume and file index): the
// same for the same file, different once a name was given to another file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
[[nodiscard]] IoResult IdentifyFile(FileHandle& file, FileIdentity& identity);
// IoFileMissing when there is no such name.
[[nodiscard]] IoResult IdentifyFileName(const std::string& name, FileIdentity& identity);

// What a file is and how it stands: its identity, its length and when it last changed. Two
// stamps differ when another program wrote to the file in between, on file systems that
// keep the time finely (the length and the identity catch the rest).
struct FileStamp {
    FileIdentity identity;
    int64_t size = 0;
    int64_t changed = 0; // the change time in the system's own finest unit
    bool operator==(const FileStamp&) const = default;
};
[[nodiscard]] IoResult StampFile(FileHandle& file, FileStamp& stamp);
// IoFileMissing when there is no such name.
[[nodiscard]] IoResult StampFileName(const std::string& name, FileStamp& stamp);

enum class FileLockKind { Shared, Exclusive };
// Locks the open file for this handle, without waiting: IoLocked while another handle holds
// a lock that excludes this one. Every program of the system honours these locks; they hold
// across the network too (open file description locks, LockFileEx). Released by UnlockFile
// or by the close.
[[nodiscard]] IoResult LockFile(FileHandle& file, FileLockKind kind);
[[nodiscard]] IoResult UnlockFile(FileHandle& file);

// Gives a file opened with MakeUnnamed the name; IoExists when the name is taken.
[[nodiscard]] IoResult NameFile(FileHandle& file, const std::string& name);

// Gives from the name to; an existing file of that name is replaced in one step.
[[nodiscard]] IoResult RenameFile(const std::string& from, const std::string& to);
// IoFileMissing when there is no such file.
[[nodiscard]] IoResult RemoveFile(const std::string& name);
// Hands the directory that holds name to the storage, so that a rename in it outlives a
// crash (on Windows the rename is written through already).
[[nodiscard]] IoResult FlushDirectoryOf(const std::string& name);
// Gives the open file the permissions of the file named like (a replacement keeps those of
// the file it replaces); nothing changes when there is no such file.
[[nodiscard]] IoResult MatchFileMode(FileHandle& file, const std::string& like);
// The layer's code for a failure of the C library's own calls (errno), for the few places
// that read standard input or write standard output themselves.
IoResult ResultOfErrno(int error);
// The system's own words for a code of the layer, in UTF-8: the C library's text on POSIX,
// Windows' own message text there (whose codes are not the C library's).
std::string SystemErrorText(IoResult code);
// The file that name stands for: the target of a symbolic link, otherwise name itself.
std::string ResolvedFileName(const std::string& name);

// A file that replaces another as a whole: written beside it, with no name where the system
// allows or else under a fresh name of its own (name.XXXXXXXX.new, made exclusively, never
// through a link), flushed, named so if it had no name, and renamed over it,
// so a failure at any step before the rename leaves the old content in place. A name that
// is a symbolic link keeps it: the file it points to is the one replaced.
struct ReplacementFile {
    FileHandle file;
    std::string name;
    std::string temporary;
    // The new file has no name yet (where the system has such files): its temporary name is
    // given only once it is complete, just before the rename.
    bool unnamed = false;
    // Whether the new content took the name: a failure after that (the directory's flush)
    // is a failure of a replacement that happened.
    bool renamed = false;
};

// Opens the empty file beside name that CommitReplacement puts in its place.
[[nodiscard]] IoResult BeginReplacement(ReplacementFile& replacement, const std::string& name);
// Flushes, closes, renames and flushes the directory; on a failure before the rename the
// new file is removed and name is untouched.
[[nodiscard]] IoResult CommitReplacement(ReplacementFile& replacement);
// The same, with a last look before the rename: a check that fails (the file to be replaced
// is no longer what the new content was made from) gives the new content up, and its code.
[[nodiscard]] IoResult CommitReplacement(ReplacementFile& replacement,
                                         IoResult (*check)(void* context), void* context);
// Removes what replacements of name left behind when their program was killed: its
// temporary files older than the given age, never anything else.
void RemoveOldTemporaries(const std::string& name, int64_t olderThanSeconds = 24 * 3600);
// Gives the new content up; name keeps its old content.
void AbandonReplacement(ReplacementFile& replacement);
// The whole replacement in one call: name's content becomes the size bytes, or stays as it
// was when any step fails.
[[nodiscard]] IoResult ReplaceWholeFile(const std::string& name, const void* bytes,
                                        std::size_t size);
// The same, telling whether the new content took the name even when the result is a failure.
[[nodiscard]] IoResult ReplaceWholeFile(const std::string& name, const void* bytes,
                                        std::size_t size, bool& renamed);

// What a whole-file read does with a file longer than its limit.
enum class OversizedFile {
    Refused, // IoTooLarge, and nothing of it is read
    Cut,     // read up to the limit
};
// The one bounded read of a whole file: the open file from its start appended to bytes, no
// more than limit bytes. A file that ends before the size it had (shortened meanwhile) gives
// IoReadPastEnd; on any failure bytes holds what was read.
[[nodiscard]] IoResult ReadWholeFile(FileHandle& file, std::vector<uint8_t>& bytes, int64_t limit,
                                     OversizedFile oversized);
[[nodiscard]] IoResult ReadWholeFile(FileHandle& file, std::string& bytes, int64_t limit,
                                     OversizedFile oversized);
