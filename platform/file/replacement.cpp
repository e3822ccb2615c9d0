// Whole-file replacement built on the layer's operations: write beside under a fresh name,
// flush, rename over, flush the directory.
#include "platform/file.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/file_faults.h"
#include "platform/file_system.h"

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
    if (replacement.temporary.empty())
        return;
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

// The complete unnamed file gets its temporary name, the first fresh one not taken.
IoResult NameTemporary(ReplacementFile& replacement) {
    IoResult named = IoExists;
    for (int attempt = 0; attempt < NameAttempts && named == IoExists; ++attempt) {
        replacement.temporary = TemporaryName(replacement.name);
        named = NameFile(replacement.file, replacement.temporary);
    }
    if (named != IoOk)
        replacement.temporary.clear();
    return named;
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
    // Unnamed until complete, where the system can: a program killed while it writes leaves
    // nothing behind.
#ifdef _WIN32
    const IoResult unnamed = IoBadArgument; // Windows has no files without a name
#else
    const IoResult unnamed = OpenFile(replacement.file, target, FileAccess::MakeUnnamed);
#endif
    replacement.unnamed = unnamed == IoOk;
    if (unnamed != IoOk && unnamed != IoBadArgument)
        return unnamed;
    if (!replacement.unnamed) {
        if (IoResult made = MakeTemporary(replacement); made != IoOk)
            return made;
    }
    // Whoever could not read the old file cannot read the new one either.
    if (IoResult matched = MatchFileMode(replacement.file, target); matched != IoOk) {
        AbandonReplacement(replacement);
        return matched;
    }
    return IoOk;
}

IoResult CommitReplacement(ReplacementFile& replacement) {
    return CommitReplacement(replacement, nullptr, nullptr);
}

IoResult CommitReplacement(ReplacementFile& replacement, IoResult (*check)(void* context),
                           void* context) {
    if (!FileIsOpen(replacement.file))
        return IoNotOpen;
    // Flushed before the rename: after it the name must never stand for a partial file.
    IoResult result = FlushFile(replacement.file);
    if (result == IoOk && replacement.unnamed)
        result = NameTemporary(replacement);
    replacement.unnamed = false;
    IoResult closed = CloseFile(replacement.file);
    if (result == IoOk)
        result = closed;
    if (result == IoOk && check != nullptr)
        result = check(context);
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
    if (replacement.unnamed) {
        // A file with no name goes with its handle.
        [[maybe_unused]] IoResult closed = CloseFile(replacement.file);
        replacement.unnamed = false;
    }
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

namespace {

// Whether file is one of name's temporary names: name, a dot, eight hexadecimal digits and
// ".new".
bool IsTemporaryOf(const std::string& file, const std::string& name) {
    constexpr std::size_t Digits = 8;
    const std::string tail = ".new";
    if (file.size() != name.size() + 1 + Digits + tail.size() || !file.starts_with(name + ".") ||
        !file.ends_with(tail))
        return false;
    for (std::size_t i = name.size() + 1; i < name.size() + 1 + Digits; ++i)
        if (std::string_view("0123456789abcdef").find(file[i]) == std::string_view::npos)
            return false;
    return true;
}

} // namespace

void RemoveOldTemporaries(const std::string& name, int64_t olderThanSeconds) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path(name);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string base = path.filename().string();
    const auto now = fs::file_time_type::clock::now();
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        if (!IsTemporaryOf(entry.path().filename().string(), base))
            continue;
        std::error_code statError;
        if (!fs::is_regular_file(entry.symlink_status(statError)))
            continue;
        const auto written = fs::last_write_time(entry.path(), statError);
        if (statError || now - written < std::chrono::seconds(olderThanSeconds))
            continue;
        [[maybe_unused]] IoResult removed = RemoveFile(entry.path().string());
    }
}
