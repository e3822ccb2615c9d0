// Texts of the subject entry and the manual entry of counts.
#pragma once

#include "common/cp866.h"

// Latin letters in some words (B in "Bвод", o and e in "Невернoе значениe") are part of
// the screens as the system has always shown them.

inline constexpr std::string_view SubjectWindowTitle = "ДАННЫЕ ОБСЛЕДУЕМОГО"_cp;
inline constexpr std::string_view SurnamePrompt = "  ФАМИЛИЯ  <ИВАНОВ А Н>: "_cp;
inline constexpr std::string_view AgePrompt = "  ВОЗРАСТ: "_cp;
inline constexpr std::string_view SexPrompt = "  ПОЛ (М/Ж) "_cp;
inline constexpr std::string_view InfoPrompt = "ДОПОЛНИТЕЛЬНАЯ ИНФОРМАЦИЯ (1 СТРОКА)"_cp;
inline constexpr std::string_view CountsWindowTitle =
    "Факторы. Bвод стрелками и цифрами, выход -END"_cp;
inline constexpr std::string_view WrongCountMessage = "Невернoе значениe!"_cp;

// The surname's input field: twenty light shade cells.
inline constexpr std::string_view SurnameFieldCell = "░"_cp;

// Said when the typed counts could not be recorded, followed by the error code.
inline constexpr std::string_view CountsNotWrittenMessage = "Не могу записать tav.dat,ошибка "_cp;
// Then the grid is back: End tries again, Esc leaves without the counts.
inline constexpr std::string_view CountsNotWrittenChoice = "  END - повтор, ESC - выход"_cp;
