// Records, database files and captured output for the tests of tavtool's commands.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/base_record.h"
#include "common/cp866.h"
#include "tavtool/output.h"

namespace tool_fixture {

// Main round then comparative round, as liked/disliked pairs of h, s, e, hy, k, p, d, m.
using Pairs = std::array<std::pair<int, int>, 8>;

inline ChoiceCounts CountsOf(const Pairs& main, const Pairs& comparative) {
    ChoiceCounts counts = {};
    for (int f = 0; f < 8; ++f) {
        counts[LikedIndex(f)] = int16_t(main[f].first);
        counts[DislikedIndex(f)] = int16_t(main[f].second);
        counts[ComparativeLikedIndex(f)] = int16_t(comparative[f].first);
        counts[ComparativeDislikedIndex(f)] = int16_t(comparative[f].second);
    }
    return counts;
}

// Counts that pass the totals rule: each factor's four counts add up to 6.
inline ChoiceCounts ValidCounts(int seed) {
    ChoiceCounts counts = {};
    for (int f = 0; f < 8; ++f) {
        int liked = (seed + f) % 4, disliked = (seed * 3 + f) % 3;
        int comparativeLiked = (6 - liked - disliked) / 2;
        counts[LikedIndex(f)] = int16_t(liked);
        counts[DislikedIndex(f)] = int16_t(disliked);
        counts[ComparativeLikedIndex(f)] = int16_t(comparativeLiked);
        counts[ComparativeDislikedIndex(f)] = int16_t(6 - liked - disliked - comparativeLiked);
    }
    return counts;
}

// A record from UTF-8 texts.
inline BaseRecord Record(std::string_view date, std::string_view surname, std::string_view sex,
                         int age, std::string_view info, const ChoiceCounts& counts) {
    BaseRecord record;
    record.date.Assign(Utf8ToCp866(date));
    record.surname.Assign(Utf8ToCp866(surname));
    record.sex = uint8_t(Utf8ToCp866(sex)[0]);
    record.age = uint8_t(age);
    record.info.Assign(Utf8ToCp866(info));
    record.counts = counts;
    return record;
}

inline BaseRecord FreeSlot() {
    BaseRecord record;
    record.date.Assign("99999999");
    return record;
}

inline std::string Bytes(const BaseRecord& record) {
    BaseRecordBytes bytes = EncodeBaseRecord(record);
    return std::string(bytes.begin(), bytes.end());
}

inline std::string Image(const std::vector<BaseRecord>& records) {
    std::string image;
    for (const BaseRecord& record : records)
        image += Bytes(record);
    return image;
}

// Texts a table must carry unchanged: quotes, commas, semicolons, a line break typed as
// the two characters \ and n, a leading "=", box drawing and the last code of the page.
inline std::vector<BaseRecord> AwkwardRecords() {
    return {
        Record("94/03/11", "ИВАНОВ А Н", "М", 35, "сказал \"да\", потом; нет", ValidCounts(1)),
        Record("99/12/31", "ПЕТРОВА О И", "Ж", 129, R"(строка\nвторая, "и" ещё)", ValidCounts(2)),
        Record("00/02/29", "  Э Ю", "Ж", 0, "=1+2 ╔═╗ \xC2\xA0конец", ValidCounts(3)),
        Record("26/07/01", "ЩЕРБАКОВ Я Я", "М", 61, "", ValidCounts(4)),
    };
}

// A command's standard output and standard error, kept in memory.
struct Captured {
    Output out{-1};
    Output err{-1};
    std::string Out() const { return std::string(out.Text()); }
    std::string Err() const { return std::string(err.Text()); }
};

} // namespace tool_fixture
