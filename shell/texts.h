// Texts of the shell's title screen, date window and main menu.
#pragma once

#include "common/cp866.h"

// Some words carry Latin letters (E in "ДАННЫE", p in "Фоpмат", "Спpавки"): they are part
// of the screens as the system has always shown them.
inline constexpr std::string_view ItemSubject = "ДАННЫE ОБСЛЕДУЕМОГО"_cp;
inline constexpr std::string_view SubjectMark = "  +"_cp;
inline constexpr std::string_view ItemRunTest = "ПУСК ТЕСТА"_cp;
inline constexpr std::string_view ItemEnterCounts = "ВВОД ДАННЫХ"_cp;
inline constexpr std::string_view ItemProfession = "Профессия"_cp;
inline constexpr std::string_view ItemPsychoanalysis = "Психоанализ"_cp;
inline constexpr std::string_view ItemSecondPlan = "ВТОРОЙ ПЛАН  "_cp;
inline constexpr std::string_view ItemResults = "РЕЗУЛЬТАТЫ"_cp;
inline constexpr std::string_view ItemDatabase = "РАБОТА С БАЗОЙ"_cp;
inline constexpr std::string_view ItemDescription = "ОПИСАНИЕ ПРОГРАММЫ"_cp;
inline constexpr std::string_view ItemExit = "ВЫХОД"_cp;
inline constexpr std::string_view MainMenuTitle = " ОСНОВНОЕ МЕНЮ "_cp;
inline constexpr std::string_view NoSubjectMessage = "НЕТ ДАННЫХ О ОБСЛЕДУЕМОМ"_cp;
inline constexpr std::string_view NoResultsMessage = " РЕЗУЛЬТАТОВ ТЕСТА НЕТ "_cp;
inline constexpr std::string_view UnsavedExitQuestion =
    "ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!    <ESC> - ОТМЕНА ВЫХОДА"_cp;
inline constexpr std::string_view DateWindowTitle = "Введите дату"_cp;
inline constexpr std::string_view DateFormatHint = "Фоpмат ввода: Год/месяц/день <94/03/11>"_cp;
inline constexpr std::string_view PhoneWindowTitle = "Спpавки по телефону"_cp;
inline constexpr std::string_view VersionTitle = " ВЕРСИЯ "_cp;
inline constexpr std::string_view VersionNumber = "2.0"_cp;
inline constexpr std::string_view ProductName = "Велартон"_cp;

// Our own lines on the title screen.
inline constexpr std::string_view MakerLine1 = "Портретный тест Сонди"_cp;
inline constexpr std::string_view MakerLine2 = "проведение, обработка, база данных"_cp;
inline constexpr std::string_view PhoneLine = "обращайтесь к администратору вашей службы"_cp;
inline constexpr std::string_view ResultsMark = SubjectMark;

// Written on the terminal after the screen is handed back, so in UTF-8.
inline constexpr const char* FailureMessage =
    "tavmain: внутренняя ошибка программы, работа прервана\n";
inline constexpr const char* FailureLostResultsMessage =
    "tavmain: внутренняя ошибка программы, работа прервана; результаты обследования не были "
    "записаны в базу и потеряны\n";

// The working folder and the database it names.
inline constexpr std::string_view FolderTakenMessage =
    "В ЭТОЙ ПАПКЕ УЖЕ РАБОТАЕТ tavmain: ЗАПУСТИТЕ ЕГО В СВОЕЙ ПАПКЕ"_cp;
inline constexpr std::string_view FolderLockFailed = "ОШИБКА ФАЙЛА tavmain.lck, КОД "_cp;
inline constexpr std::string_view SettingsReadFailed = "ОШИБКА ЧТЕНИЯ tav.cfg, КОД "_cp;
// Written on the terminal before the screen is taken, so in UTF-8.
inline constexpr const char* StartUsage = "использование: tavmain [--base ФАЙЛ_БАЗЫ]\n";
