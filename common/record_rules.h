// What a stored examination may hold, field by field, beside the record's layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/base_record.h"
#include "common/factors.h"

// The widths of the texts, as the layout gives them.
inline constexpr std::size_t DateWidth = decltype(BaseRecord::date)::Capacity;
inline constexpr std::size_t SurnameWidth = decltype(BaseRecord::surname)::Capacity;
inline constexpr std::size_t InfoWidth = decltype(BaseRecord::info)::Capacity;

// Capital Cyrillic letters or spaces, at least SurnameMinimum, ending in two single-letter
// initials each after a space ("ИВАНОВ А Н"), at most SurnameWidth. Text in CP866.
inline constexpr std::size_t SurnameMinimum = 5;
bool SurnameAcceptable(std::string_view surname);

// The sex as stored: "М" or "Ж" in CP866. A shell with no subject yet has a blank there.
inline constexpr uint8_t MaleSex = 0x8C, FemaleSex = 0x86;
inline constexpr uint8_t NoSubjectSex = ' ';
constexpr bool SexAcceptable(uint8_t sex) {
    return sex == MaleSex || sex == FemaleSex;
}

// The subject entry reads digits until Enter, or by itself once the age passes
// AgeNeedingEnter: the most it takes in is one digit after that, 129.
inline constexpr int AgeNeedingEnter = 12;
inline constexpr int HighestEntryAge = AgeNeedingEnter * 10 + 9;
// The stored byte holds any age up to 255.
inline constexpr int HighestStoredAge = UINT8_MAX;

// Each of the 32 counts lies from 0 to the factor's portraits.
inline constexpr int LowestCount = 0;
inline constexpr int HighestCount = FactorPortraits;
constexpr bool CountAcceptable(int count) {
    return count >= LowestCount && count <= HighestCount;
}

// The date's form, YY/MM/DD, naming a day of the calendar; February has 29 days in the years
// divisible by 4 (00 being 2000).
struct StoredDate {
    int year = 0; // two digits, as stored
    int month = 0;
    int day = 0;
};
bool ParseStoredDate(std::string_view date, StoredDate& parsed);
