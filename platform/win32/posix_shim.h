// The few POSIX file calls of the system's code that mingw-w64 lacks, given to every source.
#pragma once

// Large files, and the reentrant time functions (localtime_r) of the C library.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif
#ifndef _POSIX_THREAD_SAFE_FUNCTIONS
#define _POSIX_THREAD_SAFE_FUNCTIONS 200112L
#endif

#include <direct.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

// Windows handles are not inherited unless asked for, so the flag has nothing to do;
// nor does refusing a symbolic link where the files are not made with them.
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
// There is no such signal: raising it fails, and the tests' kill falls back to abort().
#ifndef SIGKILL
#define SIGKILL 9
#endif

#ifdef __cplusplus
extern "C" {
#endif
// Reading and writing at an offset without moving the file position.
ssize_t pread(int fd, void* buffer, size_t size, off_t offset);
ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset);
// Creates a new folder from a name ending in XXXXXX; the name, or null with errno set.
char* mkdtemp(char* pattern);
// The file's data and size on the disk (FlushFileBuffers).
static inline int fsync(int fd) {
    return _commit(fd);
}
// There are no FIFOs: making one fails.
static inline int mkfifo(const char* path, unsigned mode) {
    (void)path;
    (void)mode;
    errno = ENOSYS;
    return -1;
}
// Setting an environment variable, as POSIX's setenv does.
static inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name) != 0)
        return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}
// rename() replaces an existing file, as on POSIX: the link step sends every call to
// __wrap_rename (MoveFileExW with MOVEFILE_REPLACE_EXISTING).
#ifdef __cplusplus
}
#endif

// The last occurrence of a byte in a block (a GNU extension).
static inline void* memrchr(const void* block, int c, size_t size) {
    const unsigned char* bytes = (const unsigned char*)block;
    while (size > 0) {
        --size;
        if (bytes[size] == (unsigned char)c)
            return (void*)(bytes + size);
    }
    return 0;
}

#ifdef __cplusplus
// The C library counts in unsigned int; a larger request becomes a short read or write.
inline int read(int fd, void* buffer, size_t size) {
    return _read(fd, buffer, size > 0x40000000u ? 0x40000000u : (unsigned)size);
}
inline int write(int fd, const void* buffer, size_t size) {
    return _write(fd, buffer, size > 0x40000000u ? 0x40000000u : (unsigned)size);
}
// Folders have no permission bits here.
inline int mkdir(const char* path, unsigned /*mode*/) {
    return _mkdir(path);
}
#endif
