// The database file: opening under a policy, the scan for the last live record, reading,
// writing, deleting and the store of the current examination.
#include "database/base_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/exam_state.h"
#include "database/base_file_texts.h"
#include "textui/dialogs.h"

namespace {

// The backward scan reads a few records first, then ever larger blocks: a file whose last
// record is live costs one small read, a file of free slots about one sequential read.
constexpr int FirstScanBlock = 16;
constexpr int LargestScanBlock = 512;

struct {
    int fd = -1;
} baseFile = {};

off_t RecordOffset(int n) {
    return off_t(n) * BaseRecordSize;
}

IoResult FileSize(off_t& size) {
    struct stat info = {};
    if (::fstat(baseFile.fd, &info) < 0)
        return errno;
    size = info.st_size;
    return IoOk;
}

// Whole records only, and no more than an index can name.
IoResult RecordCount(int& count) {
    off_t size = 0;
    if (IoResult result = FileSize(size); result != IoOk)
        return result;
    count = int(std::min<off_t>(size / BaseRecordSize, MaxBaseRecords));
    return IoOk;
}

// Reads exactly size bytes at offset; IoReadPastEnd when the file ends first.
IoResult ReadAt(off_t offset, uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::pread(baseFile.fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return IoReadPastEnd;
        bytes += n;
        size -= std::size_t(n);
        offset += n;
    }
    return IoOk;
}

IoResult WriteAt(off_t offset, const uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::pwrite(baseFile.fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        bytes += n;
        size -= std::size_t(n);
        offset += n;
    }
    return IoOk;
}

void RestoreLength(off_t size) {
    // Best effort: what remains of a failed addition is trailing bytes, never a record.
    [[maybe_unused]] int ignored = ::ftruncate(baseFile.fd, size);
}

bool AskToCreate() {
    const std::string items[] = {std::string(AnswerNo), std::string(AnswerYes)};
    int16_t choice = 1;
    VerticalMenu(choice, 30, 16, 2, 2, 4, 15, 14, items, CreateBaseQuestion);
    return choice == 2;
}

void ShowCodedMessage(std::string_view text, IoResult code) {
    uint8_t key = 0;
    MessageBox(true, key, std::string(text) + std::to_string(code));
}

IoResult CloseHandle() {
    ExamState.DatabaseOpen = false;
    if (baseFile.fd < 0)
        return IoOk;
    int result = ::close(baseFile.fd);
    baseFile.fd = -1;
    return result < 0 ? errno : IoOk;
}

void ClearStoredExamination() {
    ExamState.ResultsUnsaved = false;
    ExamState.SubjectEntered = false;
    ExamState.ResultsReady = false;
}

// Opens the file, or creates it as the policy says; refused is set by a "НЕТ".
IoResult OpenHandle(MissingBasePolicy policy, bool& refused) {
    refused = false;
    if (baseFile.fd >= 0) {
        ExamState.DatabaseOpen = true;
        return IoOk;
    }
    int fd = ::open(BaseFileName, O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        return errno;
    if (fd < 0) {
        if (policy == MissingBasePolicy::AskBeforeCreate && !AskToCreate()) {
            refused = true;
            return IoOk;
        }
        // No O_TRUNC: a file that appeared meanwhile keeps its records.
        fd = ::open(BaseFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        if (policy == MissingBasePolicy::CreateAndAnnounce) {
            uint8_t key = 0;
            MessageBox(false, key, BaseCreatedMessage);
        }
    }
    baseFile.fd = fd;
    ExamState.DatabaseOpen = true;
    return IoOk;
}

} // namespace

bool IsFreeSlot(std::span<const uint8_t, BaseRecordSize> record) {
    // Exactly the eight characters: a longer date that starts with them is a damaged
    // record, not a slot to overwrite.
    std::string_view date(reinterpret_cast<const char*>(record.data()) + 1, FreeSlotMark.size());
    return record[BaseRecordOffset::Date] == FreeSlotMark.size() && date == FreeSlotMark;
}

void MarkFreeSlot(std::span<uint8_t, BaseRecordSize> record) {
    record[BaseRecordOffset::Date] = uint8_t(FreeSlotMark.size());
    std::memcpy(record.data() + 1, FreeSlotMark.data(), FreeSlotMark.size());
}

bool OpenBaseFile(MissingBasePolicy policy) {
    bool refused = false;
    IoResult result = OpenHandle(policy, refused);
    if (result != IoOk)
        ShowBaseError(result);
    return result == IoOk && !refused;
}

void CloseBaseFile() {
    if (IoResult closed = CloseHandle(); closed != IoOk)
        ShowBaseError(closed);
}

IoResult LastLiveIndex(int16_t& last) {
    if (baseFile.fd < 0)
        return EBADF;
    int count = 0;
    if (IoResult result = RecordCount(count); result != IoOk)
        return result;
    std::vector<uint8_t> block;
    for (int end = count, blockRecords = FirstScanBlock; end > 0;
         blockRecords = std::min(2 * blockRecords, LargestScanBlock)) {
        int first = std::max(0, end - blockRecords);
        block.resize(std::size_t(end - first) * BaseRecordSize);
        if (IoResult result = ReadAt(RecordOffset(first), block.data(),
                                     std::size_t(end - first) * BaseRecordSize);
            result != IoOk)
            return result;
        for (int n = end - 1; n >= first; --n) {
            const uint8_t* record = block.data() + std::size_t(n - first) * BaseRecordSize;
            if (!IsFreeSlot(std::span<const uint8_t, BaseRecordSize>(record, BaseRecordSize))) {
                last = int16_t(n);
                return IoOk;
            }
        }
        end = first;
    }
    last = -1;
    return IoOk;
}

IoResult ReadBaseRecord(int16_t n, BaseRecord& record) {
    if (baseFile.fd < 0)
        return EBADF;
    if (n < 0 || n >= MaxBaseRecords)
        return IoReadPastEnd;
    BaseRecordBytes bytes = {};
    if (IoResult result = ReadAt(RecordOffset(n), bytes.data(), bytes.size()); result != IoOk)
        return result;
    record = DecodeBaseRecord(bytes);
    return IoOk;
}

IoResult ReadBaseRecords(int16_t first, int count, uint8_t* bytes) {
    if (baseFile.fd < 0)
        return EBADF;
    if (first < 0 || count < 0 || first + count > MaxBaseRecords)
        return IoReadPastEnd;
    return ReadAt(RecordOffset(first), bytes, std::size_t(count) * BaseRecordSize);
}

IoResult WriteBaseRecord(int16_t n, const BaseRecord& record) {
    if (baseFile.fd < 0)
        return EBADF;
    off_t size = 0;
    if (IoResult result = FileSize(size); result != IoOk)
        return result;
    int count = int(size / BaseRecordSize);
    if (n < 0 || n > count)
        return EINVAL;
    if (n >= MaxBaseRecords)
        return EFBIG;
    BaseRecordBytes bytes = EncodeBaseRecord(record);
    IoResult written = WriteAt(RecordOffset(n), bytes.data(), bytes.size());
    if (written != IoOk && RecordOffset(n) + BaseRecordSize > size) {
        // A record added only in part is dropped: the file keeps its old length.
        RestoreLength(size);
    }
    return written;
}

IoResult DeleteBaseRecord(int16_t n, int16_t last, int16_t& newLast) {
    if (baseFile.fd < 0)
        return EBADF;
    int count = 0;
    if (IoResult result = RecordCount(count); result != IoOk)
        return result;
    if (n < 0 || n > last || last >= count)
        return EINVAL;
    // Records n+1..last move down by one; the slot at last takes the former record last.
    const std::size_t moved = std::size_t(last - n) * BaseRecordSize;
    std::vector<uint8_t> bytes(moved + BaseRecordSize);
    if (IoResult result = ReadAt(RecordOffset(n + 1), bytes.data(), moved); result != IoOk)
        return result;
    uint8_t* freed = bytes.data() + moved;
    if (moved > 0) {
        std::memcpy(freed, freed - BaseRecordSize, BaseRecordSize);
    } else if (IoResult result = ReadAt(RecordOffset(n), freed, BaseRecordSize); result != IoOk) {
        return result;
    }
    MarkFreeSlot(std::span<uint8_t, BaseRecordSize>(freed, BaseRecordSize));
    if (IoResult result = WriteAt(RecordOffset(n), bytes.data(), bytes.size()); result != IoOk)
        return result;
    newLast = int16_t(last - 1);
    return IoOk;
}

bool AppendBaseRecord() {
    bool refused = false;
    IoResult result = OpenHandle(MissingBasePolicy::AskBeforeCreate, refused);
    if (result == IoOk && refused)
        return false;
    int16_t last = -1;
    if (result == IoOk)
        result = LastLiveIndex(last);
    if (result == IoOk && last + 1 >= MaxBaseRecords) {
        CloseHandle();
        uint8_t key = 0;
        MessageBox(true, key, BaseFullMessage);
        return false;
    }
    if (result == IoOk) {
        ExamState.Current.counts = ExamState.Counts;
        result = WriteBaseRecord(int16_t(last + 1), ExamState.Current);
    }
    IoResult closed = CloseHandle();
    if (result == IoOk)
        result = closed;
    if (result != IoOk) {
        ShowCodedMessage(StoreFailedMessage, result);
        return false;
    }
    ClearStoredExamination();
    return true;
}

IoResult LoadBaseRecord(int16_t n) {
    return ReadBaseRecord(n, ExamState.Current);
}

IoResult RewriteBaseInfo(int16_t n, std::string_view info) {
    BaseRecord record;
    if (IoResult result = ReadBaseRecord(n, record); result != IoOk)
        return result;
    record.info.Assign(info);
    return WriteBaseRecord(n, record);
}

void ShowBaseError(IoResult code) {
    ShowCodedMessage(BaseErrorMessage, code);
}
