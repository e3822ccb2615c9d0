// Texts of the results screen and the text viewer, in CP866.
#pragma once

#include "common/cp866.h"

// Results menu.
inline constexpr std::string_view ResultsMenuTitle = " КУДА? "_cp;
inline constexpr std::string_view ItemReturn = "ВОЗВРАТ"_cp;
inline constexpr std::string_view ItemStore = "ЗАПИСЬ В БАЗУ"_cp;
inline constexpr std::string_view UnsavedMark = " +";
inline constexpr std::string_view ItemPrint = "ПЕЧАТЬ"_cp;
inline constexpr std::string_view AlreadyStored = " УЖЕ ЗАПИСАНО "_cp;
// Asked before anything takes the place of results not yet stored.
inline constexpr std::string_view UnsavedResultsQuestion =
    "ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!   <ESC> - ОТМЕНА ВВОДА"_cp;

// The store into the database; the codes of the failures are appended.
inline constexpr std::string_view CreateBaseQuestion = " БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ? "_cp;
inline constexpr std::string_view AnswerNo = "НЕТ"_cp;
inline constexpr std::string_view AnswerYes = "ДА"_cp;
inline constexpr std::string_view BaseErrorMessage = "ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
inline constexpr std::string_view StoreFailedMessage = "НЕ ЗАПИСАНО! ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
// The record is in the file, but the system reported a failure on the way.
inline constexpr std::string_view StoredDespiteMessage =
    "ЗАПИСАНО, НО ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
inline constexpr std::string_view BaseFullMessage = "НЕ ЗАПИСАНО! БАЗА ЗАПОЛНЕНА: 32767 ЗАПИСЕЙ"_cp;
// The record was written, but whether it reached the disk could not be seen.
inline constexpr std::string_view StoreUnknownMessage =
    "НЕ УДАЛОСЬ ПРОВЕРИТЬ, ЗАПИСАНО ЛИ! ОШИБКА ФАЙЛА tav.BAZ, КОД "_cp;
// While another program holds the database, and when the wait is given up.
// A failure at the database's lock file, and its reasons.
inline constexpr std::string_view LockFileName = "tav.BAZ.lock: "_cp;
inline constexpr std::string_view LockNotRegular = "НЕ ОБЫЧНЫЙ ФАЙЛ"_cp;
inline constexpr std::string_view LockNoAccess = "НЕТ ПРАВА ЗАПИСИ"_cp;
inline constexpr std::string_view LockCode = "КОД "_cp;
inline constexpr std::string_view FolderReadOnlyMessage =
    "ПАПКА БАЗЫ ТОЛЬКО ДЛЯ ЧТЕНИЯ: УДАЛЯТЬ И ИЗМЕНЯТЬ В tav.BAZ НЕЛЬЗЯ"_cp;
inline constexpr std::string_view BaseBusyNotice = " БАЗА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ, ЖДУ... "_cp;
inline constexpr std::string_view StoreBusyMessage =
    "НЕ ЗАПИСАНО! БАЗА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ"_cp;
inline constexpr std::string_view StoreTooLargeMessage =
    "НЕ ЗАПИСАНО! ФАЙЛ tav.BAZ БОЛЬШЕ 32767 ЗАПИСЕЙ"_cp;
inline constexpr std::string_view BaseBusyMessage =
    "БАЗА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ: НИЧЕГО НЕ ИЗМЕНЕНО"_cp;
// A change that replaces the file while another program holds it open where the system
// cannot (a file server, an older Windows).
inline constexpr std::string_view BaseInUseMessage =
    "tav.BAZ ОТКРЫТ ДРУГОЙ ПРОГРАММОЙ, ЗАМЕНИТЬ НЕЛЬЗЯ: НИЧЕГО НЕ ИЗМЕНЕНО"_cp;

// Printing; the codes of the failures are appended.
inline constexpr char PrintRuleChar = '_';
inline constexpr std::size_t PrintRuleLength = 60;
inline constexpr std::string_view PrintFailed = "ОШИБКА ПЕЧАТИ, КОД "_cp;
inline constexpr std::string_view NoPrintProgram = "НЕТ ПРОГРАММЫ ПЕЧАТИ lp (ПАКЕТ cups-client)"_cp;
inline constexpr std::string_view PrinterNotReady = "ПРИНТЕР НЕ ГОТОВ"_cp;
inline constexpr std::string_view NoDefaultPrinter = "НЕТ ПРИНТЕРА ПО УМОЛЧАНИЮ"_cp;
inline constexpr std::string_view ReportUnreadable = "ОШИБКА ЧТЕНИЯ tav.RAB, КОД "_cp;

// Viewer: the arrows (codes 24 and 25) and the help; both p of "пpосмотp" are Latin.
inline constexpr std::string_view ViewerHelp = "\x18\x19-пpосмотp текста   ESC -конец"_cp;
// Followed by the file's name.
inline constexpr std::string_view NoFile = "НЕТ ФАЙЛА "_cp;
// A file that cannot be read: the name, then the code.
inline constexpr std::string_view ReadFailed = "ОШИБКА ЧТЕНИЯ "_cp;
inline constexpr std::string_view CodeFollows = ", КОД "_cp;
