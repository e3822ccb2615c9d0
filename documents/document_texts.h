// Texts of the drawn documents, in UTF-8 as the text layout takes them.
#pragma once

#include <string>
#include <string_view>

// Holds the fixed wording of the sheet and the report as views on UTF-8 literals. They live as
// long as the program and go to the text calls unconverted, while two small functions build the
// texts that contain numbers.
inline constexpr std::string_view SheetTitle = "Лист профилей по Сонди";
// DrawHeader joins this and the next two labels with their values into one line, so the spaces
// inside the labels are all that separates the facts.
inline constexpr std::string_view SheetSexLabel = "Пол: ";
inline constexpr std::string_view SheetAgeLabel = "      Возраст при последнем исследовании: ";
inline constexpr std::string_view SheetCountLabel = "      Исследований: ";
inline constexpr std::string_view PrintedOnLabel = "Напечатано ";
inline constexpr std::string_view ComparativeCaption = "сравнительный тур";
inline constexpr std::string_view SecondPlanCaption = "второй план";
inline constexpr std::string_view FormulaHeading = "Формула серии";

inline constexpr std::string_view ReportSubtitle = "Заключение по тесту Сонди";
inline constexpr std::string_view ProfessionMethodText = "метод «Профессия»";
inline constexpr std::string_view PsychoanalysisMethodText = "метод «Психоанализ»";
inline constexpr std::string_view DateCaption = "Дата исследования";
inline constexpr std::string_view SurnameCaption = "Фамилия";
inline constexpr std::string_view SexCaption = "Пол";
inline constexpr std::string_view AgeCaption = "Возраст";
inline constexpr std::string_view InfoCaption = "Дополнительная информация";
inline constexpr std::string_view MainProfileTitle = "Профиль первого плана";
inline constexpr std::string_view SecondPlanTitle = "Второй план";
inline constexpr std::string_view InterpretationHeading = "Интерпретация";

// Both numbers are printed as given, so page must already count from 1; DrawFooter passes it that
// way.
inline std::string PageNumberText(int page, int pages) {
    return "Страница " + std::to_string(page) + " из " + std::to_string(pages);
}

// Records are numbered as the database browser's list shows them, from 1.
inline std::string RecordNumberText(int record) {
    // record is an index from 0: record 41 is shown as 42.
    return "№ " + std::to_string(record + 1);
}

// The adjacent literals join into one string without a line break, hence the space that ends the
// first.
inline constexpr std::string_view ChartLegend =
    "Квадрат над линией — портрет фактора, выбранный как симпатичный, под линией — как "
    "несимпатичный. Под столбцами — знаки реакций.";
