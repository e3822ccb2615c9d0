// Texts of the formula of one subject's examinations, in CP866.
#pragma once

#include "common/cp866.h"

inline constexpr std::string_view SingleExamination =
    "Только одно исследование, расчет невозможен"_cp;
// Followed by the number of examinations.
inline constexpr std::string_view ExaminationsLabel = "   Проведено исследований:"_cp;
inline constexpr std::string_view EntriesGap = "   ";
inline constexpr std::string_view GroupIndent = "  ";
inline constexpr std::string_view GroupRule = "  ----------------------";
inline constexpr std::string_view QuotientLabel = "        k2=";
inline constexpr std::string_view NoAmbivalence = " Нет амбивалентных реакций"_cp;
