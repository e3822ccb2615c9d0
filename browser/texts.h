// Texts of the database browser, in CP866. The p of "выбоp", "фоpмула", "Возp." and "стаpая"
// is the Latin letter, as the browser has always shown it.
#pragma once

#include "common/cp866.h"

inline constexpr std::string_view BaseCreatedMessage = "БАЗА ДАННЫХ СОЗДАНА"_cp;
// A change that took effect, though a failure came after it: the code follows.
inline constexpr std::string_view DeletedDespiteMessage =
    "УДАЛЕНО, НО ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
inline constexpr std::string_view EditedDespiteMessage =
    "ИЗМЕНЕНО, НО ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
// A file larger than any database can be: nothing of it is read.
inline constexpr std::string_view BaseTooLargeMessage =
    "ФАЙЛ tav.BAZ БОЛЬШЕ 32767 ЗАПИСЕЙ: НИЧЕГО НЕ ИЗМЕНЕНО"_cp;
// The row's record was changed by another program since it was shown.
inline constexpr std::string_view RecordMovedMessage =
    "ЗАПИСЬ ИЗМЕНЕНА ДРУГОЙ ПРОГРАММОЙ: НИЧЕГО НЕ СДЕЛАНО"_cp;
inline constexpr std::string_view BaseEmptyMessage = "   БАЗА ПУСТА   "_cp;
inline constexpr std::string_view BaseTitle = " БАЗА ДАННЫХ ТЕСТА  Сонди "_cp;
inline constexpr std::string_view ColumnHeader =
    " N     Дата        Фамилия         Возp. Пол   Факторы"_cp;
// Key help: the arrows are the PC characters 24 and 25; the count follows the second line.
inline constexpr std::string_view KeyHelpFirst =
    " \x18\x19,PgUp,PgDn,Home,End-выбоp записи   DEL-удаление   INS-поиск   ENTER-выбоp"_cp;
inline constexpr std::string_view KeyHelpSecond =
    " <ESC>-выход   1-изменение доп.инф.  F1-фоpмула       записей:"_cp;
inline constexpr std::string_view InfoTitle = "доп.инф"_cp;
// At the right of the key help: the selected record's whole number follows.
inline constexpr std::string_view SelectedNumber = "N "_cp;

inline constexpr std::string_view SearchTitle = "поиск по фамилии"_cp;
inline constexpr std::string_view SearchPrompt = " ФАМИЛИЯ  <ИВАНОВ А Н>: "_cp;
inline constexpr std::string_view NoSuchSurname = "НЕТ ТАКОЙ ФАМИЛИИ"_cp;

inline constexpr std::string_view ConfirmDeletion = "НАЖМИТЕ  ENTER  ДЛЯ ПОДТВЕРЖДЕНИЯ УДАЛЕНИЯ"_cp;
// Above the question: the record it deletes, its number, date and surname following.
inline constexpr std::string_view DeletedRecordLine = "ЗАПИСЬ N "_cp;

inline constexpr std::string_view OldInfoTitle = "стаpая доп.инф"_cp;
inline constexpr std::string_view NewInfoTitle = "новая доп.инф"_cp;

// Followed by the error code.
inline constexpr std::string_view CountsWriteFailed = "ОШИБКА ЗАПИСИ tav.dat, КОД "_cp;
