// What tavtool says about one stored examination: its date, signs, codes and column names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/choice_counts.h"
#include "common/factors.h"
#include "common/record_rules.h"
#include "method/sign_table.h"

// The fields of a stored record as they lie in its 177 bytes, without copying its texts:
// lengths beyond a field are taken as its width, as DecodeBaseRecord takes them.
struct StoredFields {
    std::string_view date, surname, info;
    uint8_t sex = 0, age = 0;
    ChoiceCounts counts = {};
};
StoredFields FieldsOf(const uint8_t* bytes);

// The stored character of "М" or "Ж" given in UTF-8; 0 for anything else.
uint8_t SexOf(std::string_view utf8);

// The ISO 8601 form: years 00 to 50 as 20yy, 51 to 99 as 19yy; empty for a text that is not
// a day of the calendar (94/02/31, which the date window takes, among them).
std::string IsoDate(std::string_view date);

// The ISO form written into at (10 characters or none); gives its end.
char* PutIsoDate(char* at, std::string_view date);

// UTF-8 text in CP866; false when it is malformed or holds a character the code page lacks.
bool Utf8ToCp866Exact(std::string_view utf8, std::string& cp866);

FactorSign MainSign(const ChoiceCounts& counts, int factor);

// Counts up to twice a factor's portraits (the sums of a second plan), whose profile codes
// are made once.
inline constexpr int TabledCounts = 2 * FactorPortraits + 1;

// MakeProfileCode's code, from the table where the counts are in it, else made into spare.
std::string_view ProfileCodeText(int factor, int liked, int disliked, std::string& spare);
// The eight profile codes as the chart's code line writes them: pairs, two spaces between.
std::string MainCodeLine(const ChoiceCounts& counts);
std::string SecondPlanCodeLine(const ChoiceCounts& counts);

// Column names of the 32 counts: main_h_liked, main_h_disliked, ..., comparative_m_disliked.
const std::array<std::string, 32>& CountColumnNames();
