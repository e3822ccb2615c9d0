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
