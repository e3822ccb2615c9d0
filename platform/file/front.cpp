// The file layer's front end for every system: the regular-file rule, the fault seam, the
// loops that move whole requests, over the system's own calls (file_system.h).
#include "platform/file.h"

#include <algorithm>

#include "platform/file_faults.h"
#include "platform/file_system.h"

namespace {

// The seam's verdict on this operation; a kill it asks for happens here.
IoResult Fault(FileOperation operation, const std::string& name,
               std::optional<FileAccess> access = std::nullopt) {
    // IoOk here means no fault is due and the caller goes on to the system call; any other code is
    // handed back as if the system had given it.
    IoResult fault = TakeFileFault(operation, name, access);
    if (fault == FileKillDue)
        DieAtFileOperation();
    return fault;
}

// The seam works by name, so the handle is turned back into the name OpenFile noted for it.
// Callers check FileIsOpen first.
IoResult Fault(FileOperation operation, const FileHandle& file) {
    return Fault(operation, FileHandleName(file.handle));
}

// Refuses anything but a regular file, takes the handle back to blocking use and empties a
// file opened to be made empty.
IoResult SettleOpened(intptr_t handle, FileAccess access) {
    bool regular = false;
    if (IoResult checked = CheckSystemFileRegular(handle, regular); checked != IoOk)
        return checked;
    if (!regular)
        return IoNotRegularFile;
    // Blocking use returns only once the file is known to be regular, since until then a FIFO or
    // device could hold the caller up.
    if (IoResult settled = SettleSystemFile(handle); settled != IoOk)
        return settled;
    int64_t size = 0;
    // The system's open does not empty a MakeEmpty file. Its content is dropped only below, as the
    // last step, so a refused or unsettled file keeps what it held.
    if (access != FileAccess::MakeEmpty)
        return IoOk;
    // This one return serves both a failed size query and a file that is already empty, where
    // sized is IoOk and there is nothing to truncate.
    if (IoResult sized = SystemFileSize(handle, size); sized != IoOk || size == 0)
        return sized;
    return TruncateSystemFile(handle, 0);
}

// Writes what it can of size bytes; the count written.
std::size_t WriteWhatFits(intptr_t handle, int64_t offset, const char* from, std::size_t size,
                          IoResult& error) {
    std::size_t done = 0;
    error = IoOk;
    while (done < size) {
        std::size_t put = 0;
        // The system may take less than it was offered. Of 10 bytes at offset 100, if the first
        // call puts 4, the next offers the remaining 6 at offset 104.
        error = WriteSystemFile(handle, offset + int64_t(done), from + done, size - done, put);
        // A call that succeeds but writes nothing would repeat this loop forever, so it counts as
        // a failure.
        if (error == IoOk && put == 0)
            error = IoSystemFailure;
        if (error != IoOk)
            break;
        done += put;
    }
    return done;
}

} // namespace

// Releases a handle that was never closed with CloseFile. It bypasses the fault seam and has no
// way to report an error, so callers who need the result of closing must call CloseFile.
FileHandle::~FileHandle() {
    if (!FileIsOpen(*this))
        return;
    // The name goes before the handle, because the system may give the same number to another file
    // as soon as it is released.
    ForgetFileHandleName(handle);
    ReleaseSystemFile(handle);
}

bool FileIsOpen(const FileHandle& file) {
    return file.handle != NoSystemFile;
}

IoResult OpenFile(FileHandle& file, const std::string& name, FileAccess access) {
    // Opening over a live handle would overwrite it and leak the old file.
    if (FileIsOpen(file))
        return IoAlreadyOpen;
    // To the seam an unnamed new file is the new file it stands for.
    const FileAccess seen = access == FileAccess::MakeUnnamed ? FileAccess::MakeNew : access;
    if (IoResult fault = Fault(FileOperation::Open, name, seen); fault != IoOk)
        return fault;
    intptr_t handle = NoSystemFile;
    if (IoResult opened = OpenSystemFile(name, access, handle); opened != IoOk)
        return opened;
    if (IoResult settled = SettleOpened(handle, access); settled != IoOk) {
        // SettleOpened leaves the handle open when it fails. It is still held only here and has no
        // noted name, so releasing it is enough, and the caller's file stays closed.
        ReleaseSystemFile(handle);
        return settled;
    }
    file.handle = handle;
    NoteFileHandleName(handle, name);
    return IoOk;
}

IoResult ReadFileAt(FileHandle& file, int64_t offset, void* bytes, std::size_t size,
                    std::size_t& got) {
    // Set before any check, so got is valid on every return; after a failed read it counts the
    // bytes that arrived before the failure.
    got = 0;
    if (!FileIsOpen(file))
        return IoNotOpen;
    if (IoResult fault = Fault(FileOperation::Read, file); fault != IoOk)
        return fault;
    auto* to = static_cast<char*>(bytes);
    while (got < size) {
        std::size_t n = 0;
        if (IoResult read =
                ReadSystemFile(file.handle, offset + int64_t(got), to + got, size - got, n);
            read != IoOk)
            return read;
        // End of file is not an error: asking for 100 bytes where 60 remain gives IoOk with got at
        // 60. Callers who need the full count must compare.
        if (n == 0)
            break;
        got += n;
    }
    return IoOk;
}

IoResult WriteFileAt(FileHandle& file, int64_t offset, const void* bytes, std::size_t size) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    const auto* from = static_cast<const char*>(bytes);
    // The seam is asked directly, not through Fault, which would end the program before the
    // leading part of the write reached the file.
    if (IoResult fault = TakeFileFault(FileOperation::Write, FileHandleName(file.handle));
        fault != IoOk) {
        IoResult ignored = IoOk;
        // A faulted write still leaves its first bytes behind, like a real torn write. The error
        // of this partial write is dropped because the fault is what gets reported.
        WriteWhatFits(file.handle, offset, from, BytesBeforeWriteFault(fault, offset, size),
                      ignored);
        if (fault == FileKillDue)
            DieAtFileOperation();
        return fault;
    }
    IoResult error = IoOk;
    WriteWhatFits(file.handle, offset, from, size, error);
    return error;
}

IoResult TruncateFile(FileHandle& file, int64_t size) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    if (IoResult fault = Fault(FileOperation::Truncate, file); fault != IoOk)
        return fault;
    return TruncateSystemFile(file.handle, size);
}

IoResult FlushFile(FileHandle& file) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    if (IoResult fault = Fault(FileOperation::Flush, file); fault != IoOk)
        return fault;
    return FlushSystemFile(file.handle);
}

IoResult FileSize(FileHandle& file, int64_t& size) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    if (IoResult fault = Fault(FileOperation::Size, file); fault != IoOk)
        return fault;
    return SystemFileSize(file.handle, size);
}

IoResult CloseFile(FileHandle& file) {
    if (!FileIsOpen(file))
        return IoOk;
    intptr_t handle = file.handle;
    // Unlike the other operations, a fault here does not return early: the handle is closed
    // regardless, and the fault then takes precedence over the system's result. It is asked for
    // first because it needs the name forgotten below.
    IoResult fault = Fault(FileOperation::Close, file);
    ForgetFileHandleName(handle);
    file.handle = NoSystemFile;
    IoResult closed = CloseSystemFile(handle);
    return fault != IoOk ? fault : closed;
}

IoResult IdentifyFile(FileHandle& file, FileIdentity& identity) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    if (IoResult fault = Fault(FileOperation::Identify, file); fault != IoOk)
        return fault;
    return IdentifySystemFile(file.handle, identity);
}

IoResult IdentifyFileName(const std::string& name, FileIdentity& identity) {
    if (IoResult fault = Fault(FileOperation::Identify, name); fault != IoOk)
        return fault;
    return IdentifySystemFileName(name, identity);
}

IoResult StampFile(FileHandle& file, FileStamp& stamp) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    // Stamping has no operation of its own in the seam; it shares Identify, so a fault set for one
    // can strike the other.
    if (IoResult fault = Fault(FileOperation::Identify, file); fault != IoOk)
        return fault;
    return StampSystemFile(file.handle, stamp);
}

IoResult StampFileName(const std::string& name, FileStamp& stamp) {
    if (IoResult fault = Fault(FileOperation::Identify, name); fault != IoOk)
        return fault;
    return StampSystemFileName(name, stamp);
}

IoResult LockFile(FileHandle& file, FileLockKind kind) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    if (IoResult fault = Fault(FileOperation::Lock, file); fault != IoOk)
        return fault;
    return LockSystemFile(file.handle, kind);
}

IoResult UnlockFile(FileHandle& file) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    // Unlocking does not consult the seam.
    return UnlockSystemFile(file.handle);
}

IoResult NameFile(FileHandle& file, const std::string& name) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    // Giving an unnamed file its name counts as a Rename, seen under the new name.
    if (IoResult fault = Fault(FileOperation::Rename, name); fault != IoOk)
        return fault;
    return NameSystemFile(file.handle, name);
}

IoResult FlushDirectoryOf(const std::string& name) {
    if (IoResult fault = Fault(FileOperation::FlushDirectory, name); fault != IoOk)
        return fault;
    return FlushSystemDirectoryOf(name);
}

IoResult RenameFile(const std::string& from, const std::string& to) {
    // The seam sees the destination, not the source, so a fault can be aimed at the file being
    // replaced.
    if (IoResult fault = Fault(FileOperation::Rename, to); fault != IoOk)
        return fault;
    return RenameSystemFile(from, to);
}

IoResult RemoveFile(const std::string& name) {
    if (IoResult fault = Fault(FileOperation::Remove, name); fault != IoOk)
        return fault;
    return RemoveSystemFile(name);
}

IoResult MatchFileMode(FileHandle& file, const std::string& like) {
    if (!FileIsOpen(file))
        return IoNotOpen;
    if (IoResult fault = Fault(FileOperation::Mode, file); fault != IoOk)
        return fault;
    return MatchSystemFileMode(file.handle, like);
}

std::string ResolvedFileName(const std::string& name) {
    // Replacement writes to the resolved name, so that its rename replaces the file a link leads
    // to and not the link itself.
    return ResolveSystemFileName(name);
}

namespace {

// Appends the file's content to bytes, keeping what was there. The limit must not be negative,
// since it is the upper bound of the clamp from 0.
template <typename Bytes>
IoResult ReadBoundedFile(FileHandle& file, Bytes& bytes, int64_t limit, OversizedFile oversized) {
    int64_t size = 0;
    if (IoResult sized = FileSize(file, size); sized != IoOk)
        return sized;
    // With a limit of 100, a file of 500 bytes is either refused here, leaving bytes untouched, or
    // read for its first 100 bytes.
    if (size > limit && oversized == OversizedFile::Refused)
        return IoTooLarge;
    const std::size_t start = bytes.size();
    bytes.resize(start + std::size_t(std::clamp<int64_t>(size, 0, limit)));
    std::size_t got = 0;
    const std::size_t wanted = bytes.size() - start;
    IoResult read = ReadFileAt(file, 0, bytes.data() + start, wanted, got);
    // Cuts off the part of the buffer that was not filled, also after an error, so bytes never
    // ends in padding zeros.
    bytes.resize(start + got);
    // The file shrank between the size query and the read. Growth in that time goes unnoticed, as
    // only the size first seen is read.
    if (read == IoOk && got < wanted)
        return IoReadPastEnd;
    return read;
}

} // namespace

IoResult ReadWholeFile(FileHandle& file, std::vector<uint8_t>& bytes, int64_t limit,
                       OversizedFile oversized) {
    return ReadBoundedFile(file, bytes, limit, oversized);
}

IoResult ReadWholeFile(FileHandle& file, std::string& bytes, int64_t limit,
                       OversizedFile oversized) {
    return ReadBoundedFile(file, bytes, limit, oversized);
}
