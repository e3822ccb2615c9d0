// What each system gives the file layer's front end (file/front.cpp): plain calls on its own
// handles, with no fault seam and no checks, each failure already a code of io_result.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"

// Opens name without waiting on it (a FIFO or a device is never waited for); a name that
// cannot be a file at all (a directory) gives IoNotRegularFile.
IoResult OpenSystemFile(const std::string& name, FileAccess access, intptr_t& handle);
// Whether the open handle is a regular file on a disk.
IoResult CheckSystemFileRegular(intptr_t handle, bool& regular);
// Takes a handle opened without waiting back to ordinary, blocking use.
IoResult SettleSystemFile(intptr_t handle);
// One read or write at offset: got or put bytes, fewer than size at the end of the file or
// when the system moves less at once (0 read only at the end).
IoResult ReadSystemFile(intptr_t handle, int64_t offset, void* bytes, std::size_t size,
                        std::size_t& got);
IoResult WriteSystemFile(intptr_t handle, int64_t offset, const void* bytes, std::size_t size,
                         std::size_t& put);
IoResult TruncateSystemFile(intptr_t handle, int64_t size);
IoResult FlushSystemFile(intptr_t handle);
IoResult SystemFileSize(intptr_t handle, int64_t& size);
// The handle is gone afterwards whatever the result.
IoResult CloseSystemFile(intptr_t handle);
// Closes a handle whose close has nothing left to report.
void ReleaseSystemFile(intptr_t handle);
inline constexpr intptr_t NoSystemFile = -1;

IoResult IdentifySystemFile(intptr_t handle, FileIdentity& identity);
IoResult IdentifySystemFileName(const std::string& name, FileIdentity& identity);
IoResult StampSystemFile(intptr_t handle, FileStamp& stamp);
IoResult StampSystemFileName(const std::string& name, FileStamp& stamp);
// Without waiting; IoLocked while another handle holds a lock that excludes it.
IoResult LockSystemFile(intptr_t handle, FileLockKind kind);
IoResult UnlockSystemFile(intptr_t handle);
IoResult NameSystemFile(intptr_t handle, const std::string& name);
IoResult FlushSystemDirectoryOf(const std::string& name);
// A fresh suffix for a temporary name, different in every call and every process.
std::string FreshSystemSuffix();

IoResult RenameSystemFile(const std::string& from, const std::string& to);
IoResult RemoveSystemFile(const std::string& name);
IoResult MatchSystemFileMode(intptr_t handle, const std::string& like);
std::string ResolveSystemFileName(const std::string& name);
