// IoResult: the outcome of a file operation, as the code the user is shown.
#pragma once

// 0 on success, otherwise a code of the system's own table below: the system's error codes,
// with the layer's own meanings given codes of the same table that no other failure uses.
// A result must be looked at: the type cannot be dropped unnoticed.
enum class [[nodiscard]] IoResult : int{
    // The values are the codes below and the system's own.
};

// The number the user is shown.
constexpr int IoCode(IoResult result) {
    return int(result);
}

inline constexpr IoResult IoOk{0};

#ifdef _WIN32
// Windows: the system's error codes (GetLastError), which are the PC's below 100 (2 no
// file, 3 no path, 5 access denied, 21 drive not ready); the layer's own meanings take the
// system's codes that say the same thing, and 100, the PC's "disk read error", for a file
// that ends before what was to be read (the system's 100, a semaphore's, is never a file's
// and arrives as IoSystemFailure).
inline constexpr IoResult IoFileMissing{2};   // ERROR_FILE_NOT_FOUND; no path (3) too
inline constexpr IoResult IoNotOpen{6};       // ERROR_INVALID_HANDLE
inline constexpr IoResult IoLocked{33};       // ERROR_LOCK_VIOLATION
inline constexpr IoResult IoBadArgument{87};  // ERROR_INVALID_PARAMETER
inline constexpr IoResult IoAlreadyOpen{170}; // ERROR_BUSY
inline constexpr IoResult IoTooLarge{223};    // ERROR_FILE_TOO_LARGE
inline constexpr IoResult IoReadPastEnd{100};
inline constexpr IoResult IoNotRegularFile{222}; // ERROR_BAD_FILE_TYPE: a kind of file refused
inline constexpr IoResult IoSystemFailure{31};   // ERROR_GEN_FAILURE: a failure with no code
inline constexpr IoResult IoExists{80};          // ERROR_FILE_EXISTS
inline constexpr IoResult IoForeignLink{1920};   // ERROR_CANT_ACCESS_FILE: a link not followed
inline constexpr IoResult IoAccessDenied{5};     // ERROR_ACCESS_DENIED
inline constexpr IoResult IoReadOnlyStorage{19}; // ERROR_WRITE_PROTECT
// ERROR_SHARING_VIOLATION: a file open elsewhere, which a replacement cannot take the name of.
inline constexpr IoResult IoInUse{32};
#else
// Linux: the system's errno values, and 100, the PC's "disk read error", for a file that
// ends before what was to be read (errno's 100, a network interface down, is never a file's
// and arrives as IoSystemFailure).
inline constexpr IoResult IoFileMissing{2};      // ENOENT
inline constexpr IoResult IoSystemFailure{5};    // EIO
inline constexpr IoResult IoNotOpen{9};          // EBADF
inline constexpr IoResult IoLocked{11};          // EAGAIN
inline constexpr IoResult IoAlreadyOpen{16};     // EBUSY
inline constexpr IoResult IoExists{17};          // EEXIST
inline constexpr IoResult IoNotRegularFile{21};  // EISDIR: a directory, device, FIFO or socket
inline constexpr IoResult IoBadArgument{22};     // EINVAL
inline constexpr IoResult IoTooLarge{27};        // EFBIG
inline constexpr IoResult IoForeignLink{40};     // ELOOP: a link of another user, not followed
inline constexpr IoResult IoAccessDenied{13};    // EACCES
inline constexpr IoResult IoReadOnlyStorage{30}; // EROFS
inline constexpr IoResult IoReadPastEnd{100};
// ETXTBSY, never given: Linux replaces a file that is open elsewhere.
inline constexpr IoResult IoInUse{26};
#endif
