// Whole-file replacement built on the layer's operations: write beside, flush, rename over.
#include "platform/file.h"

namespace {

// Beside the file, in the same directory, so that the rename stays on one file system.
std::string TemporaryName(const std::string& name) {
    return name + ".new";
}

// A new file left behind when its removal fails is emptied by the next replacement.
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

} // namespace

IoResult BeginReplacement(ReplacementFile& replacement, const std::string& name) {
    AbandonReplacement(replacement);
    std::string target = ResolvedFileName(name);
    if (IoResult checked = CheckReplaceable(target); checked != IoOk)
        return checked;
    replacement.name = target;
    replacement.temporary = TemporaryName(target);
    IoResult opened = OpenFile(replacement.file, replacement.temporary, FileAccess::MakeEmpty);
    if (opened != IoOk) {
        replacement.temporary.clear();
        return opened;
    }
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
    if (result != IoOk)
        DropTemporary(replacement);
    replacement.temporary.clear();
    return result;
}

void AbandonReplacement(ReplacementFile& replacement) {
    if (replacement.temporary.empty())
        return;
    // The old content stands; the new file's own faults change nothing for the user.
    [[maybe_unused]] IoResult closed = CloseFile(replacement.file);
    DropTemporary(replacement);
    replacement.temporary.clear();
}

IoResult ReplaceWholeFile(const std::string& name, const void* bytes, std::size_t size) {
    ReplacementFile replacement;
    if (IoResult begun = BeginReplacement(replacement, name); begun != IoOk)
        return begun;
    if (IoResult written = WriteFileAt(replacement.file, 0, bytes, size); written != IoOk) {
        AbandonReplacement(replacement);
        return written;
    }
    return CommitReplacement(replacement);
}
