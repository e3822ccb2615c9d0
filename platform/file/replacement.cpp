// Whole-file replacement built on the layer's operations: write beside under a fresh name,
// flush, rename over, flush the directory.
#include "platform/file.h"

#include "platform/file_system.h"
#include "platform/file_faults.h"

namespace {

// How many fresh names are tried before the replacement gives up: each one taken already
// (planted there, or another program's) is passed over, never opened.
constexpr int NameAttempts = 16;

// Beside the file, in the same directory, so that the rename stays on one file system.
std::string TemporaryName(const std::string& name) {
    std::string suffix = TakeForcedTemporarySuffix();
    if (suffix.empty())
        suffix = FreshSystemSuffix();
    return name + "." + suffix + ".new";
}

// A new file left behind when its removal fails is the program's own: no other name is
// ever removed.
void DropTemporary(const ReplacementFile& replacement) {
    [[maybe_unused]] IoResult removed = RemoveFile(replacement.temporary);
}

// Refuses a name that stands for a directory, a device or a FIFO before anything is written.
IoResult CheckReplaceable(const std::string& name) {
    FileHandle old;
    IoResult opened = OpenFile(old, name, FileAccess::Read);
    if (opened == IoFileMissing)
        return IoOk;
    if (opened != IoOk)
        return opened;
    return CloseFile(old);
}

IoResult MakeTemporary(ReplacementFile& replacement) {
    IoResult opened = IoExists;
    for (int attempt = 0; attempt < NameAttempts && opened == IoExists; ++attempt) {
        replacement.temporary = TemporaryName(replacement.name);
        opened = OpenFile(replacement.file, replacement.temporary, FileAccess::MakeNew);
    }
    if (opened != IoOk)
        replacement.temporary.clear();
    return opened;
}

} // namespace

IoResult BeginReplacement(ReplacementFile& replacement, const std::string& name) {
    AbandonReplacement(replacement);
    std::string target = ResolvedFileName(name);
    if (IoResult checked = CheckReplaceable(target); checked != IoOk)
        return checked;
    replacement.name = target;
    replacement.renamed = false;
    if (IoResult made = MakeTemporary(replacement); made != IoOk)
        return made;
    // Whoever could not read the old file cannot read the new one either.
    if (IoResult matched = MatchFileMode(replacement.file, target); matched != IoOk) {
        AbandonReplacement(replacement);
        return matched;
    }
    return IoOk;
}

IoResult CommitReplacement(ReplacementFile& replacement) {
    if (!FileIsOpen(replacement.file))
        return IoNotOpen;
    // Flushed before the rename: after it the name must never stand for a partial file.
    IoResult result = FlushFile(replacement.file);
    IoResult closed = CloseFile(replacement.file);
    if (result == IoOk)
        result = closed;
    if (result == IoOk)
        result = RenameFile(replacement.temporary, replacement.name);
    if (result != IoOk) {
        DropTemporary(replacement);
        replacement.temporary.clear();
        return result;
    }
    replacement.renamed = true;
    replacement.temporary.clear();
    return FlushDirectoryOf(replacement.name);
}

void AbandonReplacement(ReplacementFile& replacement) {
    if (replacement.temporary.empty())
        return;
    // The old content stands; the new file's own faults change nothing for the user.
    [[maybe_unused]] IoResult closed = CloseFile(replacement.file);
    DropTemporary(replacement);
    replacement.temporary.clear();
}

IoResult ReplaceWholeFile(const std::string& name, const void* bytes, std::size_t size,
                          bool& renamed) {
    ReplacementFile replacement;
    renamed = false;
    if (IoResult begun = BeginReplacement(replacement, name); begun != IoOk)
        return begun;
    if (IoResult written = WriteFileAt(replacement.file, 0, bytes, size); written != IoOk) {
        AbandonReplacement(replacement);
        return written;
    }
    IoResult committed = CommitReplacement(replacement);
    renamed = replacement.renamed;
    return committed;
}

IoResult ReplaceWholeFile(const std::string& name, const void* bytes, std::size_t size) {
    bool renamed = false;
    return ReplaceWholeFile(name, bytes, size, renamed);
}
