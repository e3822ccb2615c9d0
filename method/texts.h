// Texts of the report, in CP866.
#pragma once

#include "common/cp866.h"

// Report header.
inline constexpr std::string_view ReportTitle = "   Велартон"_cp;
inline constexpr std::string_view DateLabel = " Дата "_cp;
inline constexpr std::string_view SurnameLabel = "   Фамилия:"_cp;
inline constexpr std::string_view SexLabel = "    Пол "_cp;
// The p of "Возpаст" and of "инфоpмация" is the Latin letter, as the report has always had it.
inline constexpr std::string_view AgeLabel = "   Возpаст "_cp;
inline constexpr std::string_view InfoLabel = "   Дополнительная инфоpмация:"_cp;

// Interpretation.
inline constexpr std::string_view SecondPlanHeading = "  Второй план:"_cp;
inline constexpr std::string_view FurtherTextsHeading = "   А также:"_cp;
// Said before the texts when the key selection reads the second plan.
inline constexpr std::string_view SecondPlanTextsNote =
    "   Тексты подобраны по второму плану (сумме выборов обоих туров)."_cp;
// Said before the text of an ambivalent reaction read by one of its sides: the reaction's
// code, then the side.
inline constexpr std::string_view SideNoteStart = "   Реакция "_cp;
inline constexpr std::string_view SideNoteMiddle = " прочитана по знаку "_cp;
// Said where a text base holds no text for what the profile shows: the base's name, then
// the key or the profile's codes.
inline constexpr std::string_view NoTextStart = "   В БАЗЕ "_cp;
inline constexpr std::string_view NoTextMiddle = " НЕТ ТЕКСТА ДЛЯ "_cp;
// A key whose sections have text, but no "&" line for the short form.
inline constexpr std::string_view NoShortTextMiddle = " НЕТ КРАТКОГО ТЕКСТА (СТРОК С &) ДЛЯ "_cp;
inline constexpr std::string_view NoTextForProfile = "ПРОФИЛЯ "_cp;

// Profile chart.
inline constexpr char FullBlock = char(219);
inline constexpr char LightShade = char(176);
inline constexpr std::string_view ChartAxis = "   -----------------------";
inline constexpr std::string_view ChartLabels = "   h  s  e  hy k  p  d  m      ";

// Said of a factor whose counts break the totals rule; the factor's name follows.
inline constexpr std::string_view BadFactorTotals = "Неверные значения по фактору "_cp;
