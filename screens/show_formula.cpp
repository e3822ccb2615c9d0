// F1 in the browser: one pass over the live records, the formula file, its window and printout.
#include "screens/show_formula.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/file_messages.h"
#include "database/base_file.h"
#include "database/subject_series.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"
#include "method/formula.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/base_dialogs.h"
#include "screens/formula_window_texts.h"
#include "screens/print_failure.h"
#include "screens/results_texts.h"
#include "screens/show_series_analysis.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

// Closes each line ReadFormulaFile puts together, so the window and the printer get the same
// breaks.
constexpr std::string_view LineEnd = "\r\n";

void ShowCoded(std::string_view text, int code) {
    uint8_t key = 0;
    MessageBox(true, key, FileFailureText(text, IoResult{code}));
}

// One key, an extended one with its scan code, so nothing of it reaches the browser.
uint8_t ReadWholeKey() {
    uint8_t code = ReadKey();
    // Dropping the scan code also keeps one that equals a digit's character code, such as 49 for
    // '1', from being taken as a command.
    if (code == KeyCode::Extended)
        ReadKey();
    return code;
}

void PrintFormula() {
    std::string text;
    // The file is read again instead of reusing the window's text, so the printout follows the
    // disk even if the file changed while the window was open.
    if (IoResult read = ReadFormulaFile(text); read != IoOk) {
        ShowCoded(FormulaFileFailed, IoCode(read));
        return;
    }
    PrintAndTell(text);
}

void ShowBriefly(std::string_view text) {
    uint8_t key = 0;
    MessageBox(false, key, text);
}

void PrintSheet(BaseFile& base, int16_t cursor, int16_t last, SheetPrinter printSheet) {
    // Starting from Unavailable lets a null printSheet take the same path through the switch as a
    // printer that reports it.
    SheetOutcome outcome = {SheetFailure::Unavailable, 0};
    if (printSheet != nullptr)
        outcome = printSheet(base, cursor, last);
    switch (outcome.failure) {
    case SheetFailure::None:
        ShowBriefly(SheetPrinted);
        break;
    case SheetFailure::Unavailable:
        ShowBriefly(SheetUnavailable);
        break;
    case SheetFailure::Font: {
        uint8_t key = 0;
        MessageBox(true, key, SheetFontMissing);
        break;
    }
    case SheetFailure::Base:
        ShowBaseError(IoResult(outcome.code));
        break;
    case SheetFailure::Drawing: {
        uint8_t key = 0;
        MessageBox(true, key, SheetDrawingFailed);
        break;
    }
    case SheetFailure::File:
        ShowCoded(SheetFileFailed, outcome.code);
        break;
    case SheetFailure::Printer: {
        uint8_t key = 0;
        // Here the reason comes from outcome.print, not from outcome.code, and a second notice
        // follows once the first is answered.
        MessageBox(true, key, DescribePrintFailure(outcome.print));
        ShowBriefly(SheetKept);
        break;
    }
    }
}

} // namespace

// The subject is the selected record's surname, compared whole and exact; the record is read
// into a buffer of its own, so the current examination stays as it is.
IoResult CountSubjectExaminations(BaseFile& base, int16_t cursor, int16_t last,
                                  FormulaCounters& counters, int& n) {
    BaseRecord selected;
    if (IoResult read = ReadBaseRecord(base, cursor, selected); read != IoOk)
        return read;
    std::vector<SeriesExamination> series;
    IoResult read = ReadSubjectSeries(base, last, selected.surname.View(), series);
    // Adds to n and counters without resetting them, so the caller starts both at zero: three
    // examinations then leave n at 3.
    for (const SeriesExamination& exam : series) {
        ++n;
        CountExamination(counters, exam.data.counts);
    }
    // Returned only after the loop, so on a failure n and counters may already hold part of the
    // series and must not be used.
    return read;
}

IoResult WriteFormulaFile(const std::vector<std::string>& lines) {
    return WriteTextLines(FormulaFileName, lines);
}

IoResult ReadFormulaFile(std::string& text) {
    TextReader file;
    if (IoResult opened = OpenTextFile(file, FormulaFileName); opened != IoOk)
        return opened;
    std::string_view line;
    // Lines are appended to whatever text holds, so callers pass an empty string; a line "AB" adds
    // four characters.
    while (NextTextLine(file, line))
        (text += line) += LineEnd;
    CloseTextFile(file);
    // The loop's end does not tell the end of the file from a failed read, but this does; after a
    // failure text may hold only the first lines.
    return file.error;
}

void ShowFormula(BaseFile& base, int16_t cursor, int16_t last, SheetPrinter printSheet) {
    FormulaCounters counters;
    int n = 0;
    if (IoResult read = CountSubjectExaminations(base, cursor, last, counters, n); read != IoOk) {
        ShowBaseError(read);
        return;
    }
    // Written only after the count succeeded, so a database failure leaves the previous formula
    // file as it was.
    if (IoResult written = WriteFormulaFile(FormulaLines(counters, n)); written != IoOk) {
        ShowCoded(FormulaFileFailed, IoCode(written));
        return;
    }
    std::string text;
    if (IoResult read = ReadFormulaFile(text); read != IoOk) {
        ShowCoded(FormulaFileFailed, IoCode(read));
        return;
    }
    // Opened after the last step that can return early, so the single PopWindow at the end matches
    // it on every path.
    OpenBox(60, 13, 10, 5, 1, 1, 14, "");
    WriteText(text);
    WriteText(FormulaKeys);
    uint8_t key = ReadWholeKey();
    // Keys 2 and 3 come back here for another key; any other key ends the loop. Typing 3, 2, 1
    // shows the analysis, prints the sheet, then prints the formula and closes the window.
    for (; key == '2' || key == '3'; key = ReadWholeKey())
        if (key == '2')
            PrintSheet(base, cursor, last, printSheet);
        else
            ViewSeriesAnalysis(base, cursor, last);
    if (key == '1')
        PrintFormula();
    PopWindow();
}
