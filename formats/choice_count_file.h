// The choice-count file "tav.dat": 32 signed 16-bit little-endian counts, the only
// channel from the presenter to the shell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/choice_counts.h"
#include "common/io_result.h"
#include "platform/file.h"

inline constexpr const char* ChoiceCountFileName = "tav.dat";
inline constexpr int ChoiceCountRecords = 32;
inline constexpr std::size_t ChoiceCountFileBytes = 64;
// Records 0 to 15 hold the main round, 16 to 31 the comparative round.
inline constexpr int MainRoundRecords = 16;

using ChoiceCountBytes = std::array<uint8_t, ChoiceCountFileBytes>;

// The file image of the counts, record k at byte 2k, low byte first.
ChoiceCountBytes EncodeChoiceCounts(const ChoiceCounts& counts);
// The counts of a file image: its first 32 records; IoReadPastEnd (and counts
// untouched) when the bytes end before record 31 is whole.
IoResult DecodeChoiceCounts(std::span<const uint8_t> bytes, ChoiceCounts& counts);

// Replaces the file with all 32 counts, written beside it and renamed over it: on failure
// the old file keeps its content.
IoResult WriteChoiceCountFile(const ChoiceCounts& counts,
                              const std::string& path = ChoiceCountFileName);
// Reads the first 32 records. IoFileMissing when there is no file, IoReadPastEnd when
// it is shorter than 64 bytes, errno otherwise; counts change only on success.
IoResult ReadChoiceCountFile(ChoiceCounts& counts, const std::string& path = ChoiceCountFileName);

// The file as it lies on disk, to be put back when a run that replaces it fails.
struct ChoiceCountSnapshot {
    bool present = false;
    std::vector<uint8_t> bytes;
};
// The whole file, or present false when there is none; IoTooLarge past a megabyte.
IoResult TakeChoiceCountSnapshot(ChoiceCountSnapshot& snapshot,
                                 const std::string& path = ChoiceCountFileName);
// Puts the snapshot back: its bytes (beside the file and renamed over it), or no file.
IoResult RestoreChoiceCountSnapshot(const ChoiceCountSnapshot& snapshot,
                                    const std::string& path = ChoiceCountFileName);

// The file kept open by the presenter between its two rounds.
struct ChoiceCountFile {
    FileHandle file;
};

// Creates the file empty (or truncates it) before the first series is shown.
IoResult CreateChoiceCountFile(ChoiceCountFile& file,
                               const std::string& path = ChoiceCountFileName);
// Appends records 0 to 15 once the main round is complete; the file stays open. A failed
// burst is taken back, so the file holds whole rounds only.
IoResult WriteMainRoundCounts(ChoiceCountFile& file, const ChoiceCounts& counts);
// Appends records 16 to 31 once the comparative round is complete, flushes and closes.
IoResult WriteComparativeCounts(ChoiceCountFile& file, const ChoiceCounts& counts);
