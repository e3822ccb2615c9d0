// Texts of the drawn documents, in UTF-8 as the text layout takes them.
#pragma once

#include <string>
#include <string_view>

#include "common/factors.h"
#include "method/sheet_content.h"

// Holds the Russian wording of the profile sheet and the report, and builds the few lines that
// carry numbers. The fixed texts are compile-time views on literals, so using them allocates
// nothing; the functions return new strings. Record indexes come in counted from 0 and are shown
// counted from 1, while page and profile numbers are printed as given.
inline constexpr std::string_view SheetTitle = "Лист профилей по Сонди";
inline constexpr std::string_view SheetSexLabel = "Пол: ";
// The leading spaces set this label apart from the value before it when the pieces are joined into
// one line; the trailing space does the same for its own value.
inline constexpr std::string_view SheetAgeLabel = "      Возраст при последнем исследовании: ";
inline constexpr std::string_view SheetCountLabel = "      Исследований: ";
inline constexpr std::string_view PrintedOnLabel = "Напечатано ";
// One name for one picture, on the sheet and in the report: the second plan is the sum of
// the main and the comparative round.
inline constexpr std::string_view ComparativeCaption = "сравнительный тур";
inline constexpr std::string_view SecondPlanCaption = "второй план";
inline constexpr std::string_view NamesakeWarning =
    "записи разного пола/возраста под одной фамилией: проверьте, что это один человек";
inline constexpr std::string_view LegendHeading = "Как читать лист";
// The marks described here count choices of one kind beyond three: four liked portraits read +!,
// and all six read +!!!. The wording must change together with the way the sheet is drawn.
inline constexpr std::string_view SheetLegend =
    "Столбец — фактор; над линией — портреты фактора, выбранные как симпатичные, под линией — "
    "как несимпатичные; пустой квадрат — место невыбранного портрета. Знак реакции под столбцом: "
    "+ симпатия, − антипатия, ± обе, 0 ни одна не выражена; каждый «!» — ещё один выбор сверх "
    "трёх одного рода (+!!! — все шесть портретов). Первый план — основной тур, сравнительный "
    "тур — второй выбор из тех же портретов, второй план — сумма обоих туров.";
inline constexpr std::string_view FindingsHeading = "Записи с ошибками и замечаниями";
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
inline constexpr std::string_view SecondPlanTitle =
    "Второй план: сумма основного и сравнительного тура";
inline constexpr std::string_view InterpretationHeading = "Интерпретация";

// Both numbers are printed unchanged, so page must already count from 1: 2 and 5 give "Страница 2
// из 5". The total has to be known before the first footer is drawn.
inline std::string PageNumberText(int page, int pages) {
    return "Страница " + std::to_string(page) + " из " + std::to_string(pages);
}

// Records are numbered as the database browser's list shows them, from 1.
inline std::string RecordNumberText(int record) {
    return "№ " + std::to_string(record + 1);
}

// A profile's place in date order, then its record: "1 · запись 5".
inline std::string ProfileNumberText(int number, int record) {
    // Only record is shifted by one; number is already a place counted from 1. So 1 and 4 give "1
    // · запись 5".
    return std::to_string(number) + " · запись " + std::to_string(record + 1);
}

// One odd record of the series, as the sheet's last page names it.
inline std::string FindingText(const RecordFinding& finding) {
    // The line is built in three parts: the record's number, the fault in words, and whether the
    // record was drawn. What value means depends on the fault: a count of choices, or a length in
    // bytes.
    std::string text = "запись " + std::to_string(finding.record + 1) + ": ";
    switch (finding.fault) {
    // factor is used as an index into FactorNames here and in the next two cases, so it must be a
    // valid one; the remaining cases do not read it.
    case RecordFault::CountOutOfRange:
        text += "счёт " + std::to_string(finding.value) + " фактора " +
                std::string(FactorNames[finding.factor]) + " вне 0–6";
        break;
    case RecordFault::NoSign:
        text += "у фактора " + std::string(FactorNames[finding.factor]) + " в одном туре " +
                std::to_string(finding.value) + " выборов из 6, знака нет";
        break;
    // With value 5 this reads "выборов 5 вместо 6".
    case RecordFault::TotalsOther:
        text += "у фактора " + std::string(FactorNames[finding.factor]) + " выборов " +
                std::to_string(finding.value) + " вместо 6";
        break;
    case RecordFault::Empty:
        text += "пустая: нет фамилии, даты и выборов";
        break;
    case RecordFault::SurnameLength:
        text += "байт длины фамилии " + std::to_string(finding.value) + " больше поля";
        break;
    case RecordFault::CutShort:
        text += "файл обрывается посреди записи";
        break;
    }
    // The ending follows every fault, so the reader learns whether the odd record still appears
    // among the profiles.
    return text + (finding.drawn ? ", нарисована как записана" : ", не нарисована");
}

inline constexpr std::string_view ChartLegend =
    "Квадрат над линией — портрет фактора, выбранный как симпатичный, под линией — как "
    "несимпатичный. Под столбцами — знаки реакций.";
