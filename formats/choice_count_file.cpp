// Reading and writing the choice-count file, as pure byte functions with file I/O around them.
#include "formats/choice_count_file.h"

#include <cerrno>

namespace {

// Writes records first to last of the counts at their own place; a burst that fails is
// cut off again, so no reader ever finds part of a round.
IoResult WriteRecords(FileHandle& file, const ChoiceCounts& counts, int first, int last) {
    ChoiceCountBytes image = EncodeChoiceCounts(counts);
    // Record k starts at byte 2k both in the image and in the file, so one number serves as index
    // and position: records 16 to 31 give offset 32 and a length of 32 bytes.
    const int64_t offset = 2 * first;
    IoResult written =
        WriteFileAt(file, offset, image.data() + offset, std::size_t(2 * (last - first + 1)));
    if (written != IoOk) {
        // The write's code is the one shown; a failed cut leaves a short file, refused too.
        [[maybe_unused]] IoResult cut = TruncateFile(file, offset);
    }
    return written;
}

constexpr std::size_t SnapshotLimit = 1 << 20;

// The close runs even when the flush fails, so the handle is given up either way; of two failures
// the flush's, which came first, is returned.
IoResult FlushAndClose(FileHandle& file) {
    IoResult flushed = FlushFile(file);
    IoResult closed = CloseFile(file);
    return flushed != IoOk ? flushed : closed;
}

} // namespace

ChoiceCountBytes EncodeChoiceCounts(const ChoiceCounts& counts) {
    ChoiceCountBytes bytes = {};
    for (int k = 0; k < ChoiceCountRecords; ++k) {
        // Going through uint16_t gives a negative count its two's-complement bits before the
        // split: -2 becomes 0xFFFE and is stored as FE, FF.
        auto value = uint16_t(counts[k]);
        bytes[2 * k] = uint8_t(value & 0xFF);
        bytes[2 * k + 1] = uint8_t(value >> 8);
    }
    return bytes;
}

IoResult DecodeChoiceCounts(std::span<const uint8_t> bytes, ChoiceCounts& counts) {
    // Tested before the loop assigns anything, so short input leaves counts as they were; bytes
    // past the 64th are ignored.
    if (bytes.size() < ChoiceCountFileBytes)
        return IoReadPastEnd;
    for (int k = 0; k < ChoiceCountRecords; ++k)
        counts[k] = int16_t(uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8)));
    return IoOk;
}

IoResult WriteChoiceCountFile(const ChoiceCounts& counts, const std::string& path) {
    ChoiceCountBytes image = EncodeChoiceCounts(counts);
    return ReplaceWholeFile(path, image.data(), image.size());
}

IoResult ReadChoiceCountFile(ChoiceCounts& counts, const std::string& path) {
    FileHandle file;
    if (IoResult opened = OpenFile(file, path, FileAccess::Read); opened != IoOk)
        return opened;
    ChoiceCountBytes image = {};
    std::size_t got = 0;
    IoResult read = ReadFileAt(file, 0, image.data(), image.size(), got);
    IoResult closed = CloseFile(file);
    if (read != IoOk)
        return read;
    // Only the bytes really read are passed on, so a short file is refused instead of being
    // decoded with the zeros the image began with.
    if (IoResult decoded = DecodeChoiceCounts(std::span(image.data(), got), counts);
        decoded != IoOk)
        return decoded;
    return closed;
}

IoResult TakeChoiceCountSnapshot(ChoiceCountSnapshot& snapshot, const std::string& path) {
    snapshot = {};
    FileHandle file;
    IoResult result = OpenFile(file, path, FileAccess::Read);
    // No file is a state worth restoring, not a failure: present stays false, and the restore then
    // removes whatever file the run has made.
    if (result == IoFileMissing)
        return IoOk;
    if (result != IoOk)
        return result;
    result = ReadWholeFile(file, snapshot.bytes, int64_t(SnapshotLimit), OversizedFile::Refused);
    IoResult closed = CloseFile(file);
    if (result == IoOk)
        result = closed;
    // A failed snapshot looks just like that of a missing file, and restoring it would delete the
    // file, so the result must be checked first.
    snapshot.present = result == IoOk;
    if (result != IoOk)
        snapshot.bytes.clear();
    return result;
}

IoResult RestoreChoiceCountSnapshot(const ChoiceCountSnapshot& snapshot, const std::string& path) {
    if (snapshot.present)
        return ReplaceWholeFile(path, snapshot.bytes.data(), snapshot.bytes.size());
    IoResult removed = RemoveFile(path);
    // A file already gone is the state wanted, so it counts as success.
    return removed == IoFileMissing ? IoOk : removed;
}

IoResult CreateChoiceCountFile(ChoiceCountFile& file, const std::string& path) {
    // A handle left from an earlier run is closed before it is reused; that close's result does
    // not affect the new file.
    if (FileIsOpen(file.file)) {
        [[maybe_unused]] IoResult earlier = CloseFile(file.file);
    }
    return OpenFile(file.file, path, FileAccess::MakeEmpty);
}

IoResult WriteMainRoundCounts(ChoiceCountFile& file, const ChoiceCounts& counts) {
    return WriteRecords(file.file, counts, 0, MainRoundRecords - 1);
}

IoResult WriteComparativeCounts(ChoiceCountFile& file, const ChoiceCounts& counts) {
    IoResult written = WriteRecords(file.file, counts, MainRoundRecords, ChoiceCountRecords - 1);
    IoResult closed = FlushAndClose(file.file);
    // The file is closed even after a failed write, so CreateChoiceCountFile must come before any
    // further round.
    return written != IoOk ? written : closed;
}
