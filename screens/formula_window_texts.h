// Texts of the formula window and of its printouts, in CP866.
#pragma once

#include "common/cp866.h"

inline constexpr std::string_view FormulaKeys =
    "   1-Печать  2-Лист профилей  3-Анализ серии  Esc-Выход"_cp;
// Followed by the error code.
inline constexpr std::string_view FormulaFileFailed = "ОШИБКА ФАЙЛА tav.frm, КОД "_cp;

// After the series analysis has been viewed.
inline constexpr std::string_view AnalysisPrintKeys = "    1-Печать анализа   Esc-Выход"_cp;
// Followed by the error code.
inline constexpr std::string_view AnalysisFileFailed = "ОШИБКА ФАЙЛА tav.ana, КОД "_cp;

inline constexpr std::string_view SheetPrinted = "tav.pdf ЗАПИСАН И ОТПРАВЛЕН НА ПЕЧАТЬ"_cp;
// After the printer's failure: the sheet is still there to print by hand.
inline constexpr std::string_view SheetKept = "tav.pdf СОХРАНЕН, НО НЕ НАПЕЧАТАН"_cp;
inline constexpr std::string_view SheetUnavailable = "НЕТ В ЭТОЙ ВЕРСИИ"_cp;
inline constexpr std::string_view SheetFontMissing =
    "НЕТ ШРИФТА DejaVu Sans: УСТАНОВИТЕ fonts-dejavu-core"_cp;
inline constexpr std::string_view SheetDrawingFailed =
    "ЛИСТ ПРОФИЛЕЙ НЕ ПОСТРОЕН: НЕ ХВАТИЛО ПАМЯТИ"_cp;
// Followed by the error code.
inline constexpr std::string_view SheetFileFailed = "ОШИБКА ФАЙЛА tav.pdf, КОД "_cp;
