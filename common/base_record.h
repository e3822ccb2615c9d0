// BaseRecord: one stored examination, the subject's data followed by its counts.
#pragma once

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
