// BaseRecord: one stored examination, the subject's data followed by its counts.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "common/choice_counts.h"
#include "common/short_string.h"

struct BaseRecord {
    ShortString<8> date;     // "94/03/11"; "99999999" in a free slot
    ShortString<20> surname; // "ИВАНОВ А Н"
    uint8_t sex = ' ';       // 0x8C or 0x86
    uint8_t age = 0;
    ShortString<80> info;
    ChoiceCounts counts = {};
};

inline constexpr int BaseRecordSize = 177;

// Where each field lies in the 177 bytes of a stored record.
namespace BaseRecordOffset {
inline constexpr std::size_t Date = 0, Surname = 9, Sex = 30, Age = 31, Info = 32, Counts = 113;
}

using BaseRecordBytes = std::array<uint8_t, BaseRecordSize>;

// The stored form: short strings as a length byte and the field's full width, zeros
// behind the value; counts little-endian.
BaseRecordBytes EncodeBaseRecord(const BaseRecord& record);
// Any 177 bytes make a record; a length beyond its field is taken as the field's width.
BaseRecord DecodeBaseRecord(std::span<const uint8_t, BaseRecordSize> bytes);
// Single fields of the stored form, for scans that need no whole record: the surname (valid
// as long as the bytes are) and the counts. Inline, since a scan takes them for every record.
inline std::string_view StoredSurname(std::span<const uint8_t, BaseRecordSize> bytes) {
    constexpr std::size_t Max = decltype(BaseRecord::surname)::Capacity;
    const std::size_t length = std::min<std::size_t>(bytes[BaseRecordOffset::Surname], Max);
    return {reinterpret_cast<const char*>(bytes.data()) + BaseRecordOffset::Surname + 1, length};
}

// A surname to look for in stored records, made once for a scan: the bytes its field would
// hold (the length byte, then the characters) and which of them decide, as whole words, so
// that each record costs a few word compares. Matches what StoredSurname(bytes) == surname
// tells.
struct StoredSurnameKey {
    static constexpr std::size_t Words = 3;
    std::array<uint64_t, Words> bytes = {}, mask = {};
    // The least length byte that matches, for a surname that fills the field (a longer length
    // reads as the width) or is too long for it (nothing matches); 0 when the mask holds it.
    int leastLength = 0;
};
StoredSurnameKey MakeStoredSurnameKey(std::string_view surname);

inline bool HasStoredSurname(std::span<const uint8_t, BaseRecordSize> bytes,
                             const StoredSurnameKey& key) {
    uint64_t differ = 0;
    for (std::size_t i = 0; i < StoredSurnameKey::Words; ++i) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + BaseRecordOffset::Surname + 8 * i, sizeof word);
        differ |= (word ^ key.bytes[i]) & key.mask[i];
    }
    return differ == 0 && bytes[BaseRecordOffset::Surname] >= key.leastLength;
}

inline ChoiceCounts StoredCounts(std::span<const uint8_t, BaseRecordSize> bytes) {
    ChoiceCounts counts;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(counts.data(), bytes.data() + BaseRecordOffset::Counts, sizeof counts);
    } else {
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const std::size_t at = BaseRecordOffset::Counts + 2 * i;
            counts[i] = int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8)));
        }
    }
    return counts;
}
