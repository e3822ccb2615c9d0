// The 177-byte layout of a stored examination.
#include "common/base_record.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes only the length byte and the characters in use; the zeros behind them come from the
// cleared array in EncodeBaseRecord.
template <std::size_t Max>
void PutShortString(BaseRecordBytes& bytes, std::size_t offset, const ShortString<Max>& text) {
    std::string_view value = text.View();
    bytes[offset] = uint8_t(value.size());
    std::memcpy(bytes.data() + offset + 1, value.data(), value.size());
}

template <std::size_t Max>
void GetShortString(std::span<const uint8_t, BaseRecordSize> bytes, std::size_t offset,
                    ShortString<Max>& text) {
    // The length is clamped because it may come from arbitrary bytes: a stored 200 in the surname
    // field becomes 20. All Max characters are copied, whatever the length.
    text.length = std::min<uint8_t>(bytes[offset], uint8_t(Max));
    std::memcpy(text.chars, bytes.data() + offset + 1, Max);
}

} // namespace

BaseRecordBytes EncodeBaseRecord(const BaseRecord& record) {
    BaseRecordBytes bytes = {};
    PutShortString(bytes, BaseRecordOffset::Date, record.date);
    PutShortString(bytes, BaseRecordOffset::Surname, record.surname);
    bytes[BaseRecordOffset::Sex] = record.sex;
    bytes[BaseRecordOffset::Age] = record.age;
    PutShortString(bytes, BaseRecordOffset::Info, record.info);
    for (std::size_t i = 0; i < record.counts.size(); ++i) {
        // Going through uint16_t keeps the bit pattern of a negative count, -1 being stored as FF
        // FF. The last count, i = 31, fills bytes 175 and 176, the end of the record.
        auto value = uint16_t(record.counts[i]);
        bytes[BaseRecordOffset::Counts + 2 * i] = uint8_t(value & 0xFF);
        bytes[BaseRecordOffset::Counts + 2 * i + 1] = uint8_t(value >> 8);
    }
    return bytes;
}

BaseRecord DecodeBaseRecord(std::span<const uint8_t, BaseRecordSize> bytes) {
    BaseRecord record;
    GetShortString(bytes, BaseRecordOffset::Date, record.date);
    GetShortString(bytes, BaseRecordOffset::Surname, record.surname);
    record.sex = bytes[BaseRecordOffset::Sex];
    record.age = bytes[BaseRecordOffset::Age];
    GetShortString(bytes, BaseRecordOffset::Info, record.info);
    record.counts = StoredCounts(bytes);
    return record;
}

// The key spans 24 bytes from the length byte on; the three behind the 20 characters belong to
// other fields and stay masked out. A three-letter surname masks in four bytes, its length and
// letters, so leftovers behind a stored name do not matter.
StoredSurnameKey MakeStoredSurnameKey(std::string_view surname) {
    constexpr std::size_t Width = decltype(BaseRecord::surname)::Capacity;
    // The field's bytes and mask laid out as in a record, then read as words the same way.
    constexpr std::size_t Covered = sizeof(StoredSurnameKey::bytes);
    std::array<uint8_t, Covered> bytes = {}, mask = {};
    StoredSurnameKey key;
    const std::size_t length = std::min(surname.size(), Width);
    if (surname.size() < Width) {
        bytes[0] = uint8_t(length);
        mask[0] = 0xFF;
    } else {
        // A full-width surname leaves the length byte out of the mask, so stored lengths 20 to 255
        // all match. For a longer one, 256 is more than a byte can hold, so HasStoredSurname
        // always fails.
        key.leastLength = surname.size() == Width ? int(Width) : 256;
    }
    std::memcpy(bytes.data() + 1, surname.data(), length);
    std::fill_n(mask.begin() + 1, length, uint8_t(0xFF));
    // Copied as bytes, so the words take the machine's own byte order, just as HasStoredSurname
    // loads them from a record.
    std::memcpy(key.bytes.data(), bytes.data(), bytes.size());
    std::memcpy(key.mask.data(), mask.data(), mask.size());
    return key;
}
