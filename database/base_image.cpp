// Reading the database file whole, as far as an index can name records.
#include "database/base_image.h"

#include <algorithm>

#include "common/base_record.h"
#include "database/base_file.h"
#include "platform/file.h"

namespace {

// Loads a database file into a BaseImage, taking at most 32767 * 177 + 176 = 5799935 bytes, so a
// longer file keeps its true fileSize but not its tail. ReadBaseImage opens and closes the file,
// ReadImage fills the image, and LastLiveOf then walks back from the last record to the last one
// in use.
constexpr long long ImageLimit = (long long)MaxBaseRecords * BaseRecordSize + BaseRecordSize - 1;

int LastLiveOf(const BaseImage& image) {
    for (int n = image.records - 1; n >= 0; --n)
        if (!IsFreeSlot(BaseRecordView(BaseImageRecord(image, n))))
            return n;
    return -1;
}

IoResult ReadImage(FileHandle& file, BaseImage& image) {
    int64_t size = 0;
    if (IoResult sized = FileSize(file, size); sized != IoOk)
        return sized;
    image.fileSize = size;
    image.bytes.resize(std::size_t(std::min<long long>(image.fileSize, ImageLimit)));
    std::size_t got = 0;
    if (IoResult read = ReadFileAt(file, 0, image.bytes.data(), image.bytes.size(), got);
        read != IoOk)
        return read;
    if (got < image.bytes.size())
        return IoReadPastEnd;
    // Only whole records count: 400 bytes give 2, and the 46 left over stay in bytes.
    image.records = int(std::min<long long>(image.fileSize / BaseRecordSize, MaxBaseRecords));
    image.lastLive = LastLiveOf(image);
    return IoOk;
}

} // namespace

IoResult ReadBaseImage(const std::string& path, BaseImage& image, bool missingIsEmpty) {
    image = BaseImage{};
    FileHandle file;
    if (IoResult opened = OpenFile(file, path, FileAccess::Read); opened != IoOk)
        return opened == IoFileMissing && missingIsEmpty ? IoOk : opened;
    IoResult read = ReadImage(file, image);
    IoResult closed = CloseFile(file);
    // The read's failure goes first; a failed close shows only after a good read.
    return read != IoOk ? read : closed;
}

const uint8_t* BaseImageRecord(const BaseImage& image, int n) {
    return image.bytes.data() + std::size_t(n) * BaseRecordSize;
}
