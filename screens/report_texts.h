// Messages of the report built for the shell, in CP866.
#pragma once

#include "common/cp866.h"

// Messages; the codes of the files are appended.
inline constexpr std::string_view NoTextBase = "НЕТ ФАЙЛА tav*.txt"_cp;
inline constexpr std::string_view CountsChangedMessage =
    "tav.dat ИЗМЕНЕН ДРУГОЙ ПРОГРАММОЙ: ОТЧЕТ - ПО ДАННЫМ ЭТОГО ИССЛЕДОВАНИЯ"_cp;
inline constexpr std::string_view CountsRewriteFailed = "ОШИБКА ЗАПИСИ tav.dat, КОД "_cp;
inline constexpr std::string_view CountsReadFailed = "ОШИБКА ЧТЕНИЯ tav.dat, КОД "_cp;
// A text base that is there but cannot be read: the file's name and the code follow.
inline constexpr std::string_view TextBaseReadFailed = "ОШИБКА ЧТЕНИЯ "_cp;
inline constexpr std::string_view CodeLabel = ", КОД "_cp;
inline constexpr std::string_view ReportWriteFailed = "ОШИБКА ЗАПИСИ tav.RAB, КОД "_cp;
