// Texts of the database file operations.
#pragma once

#include "common/cp866.h"

inline constexpr std::string_view BaseCreatedMessage = "БАЗА ДАННЫХ СОЗДАНА"_cp;
inline constexpr std::string_view CreateBaseQuestion = " БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ? "_cp;
inline constexpr std::string_view AnswerNo = "НЕТ"_cp;
inline constexpr std::string_view AnswerYes = "ДА"_cp;
// Followed by the error code.
inline constexpr std::string_view BaseErrorMessage = "ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
inline constexpr std::string_view StoreFailedMessage = "НЕ ЗАПИСАНО! ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
// The record is in the file, but the system reported a failure on the way: the code follows.
inline constexpr std::string_view StoredDespiteMessage =
    "ЗАПИСАНО, НО ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
inline constexpr std::string_view BaseFullMessage = "НЕ ЗАПИСАНО! БАЗА ЗАПОЛНЕНА: 32767 ЗАПИСЕЙ"_cp;
