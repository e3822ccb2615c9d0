// The results screen: the report in the viewer, then the menu of store, print and return.
#include "scoring/results_screen.h"

#include <string>

#include "common/exam_state.h"
#include "database/base_file.h"
#include "formats/text_reader.h"
#include "platform/keyboard.h"
#include "scoring/print_failure.h"
#include "scoring/report.h"
#include "scoring/results_texts.h"
#include "scoring/text_viewer.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

constexpr std::size_t PrintedLineLimit = 255;
constexpr std::string_view LineEnd = "\r\n";

void ShowCodedMessage(std::string_view text, int code) {
    uint8_t key = 0;
    MessageBox(true, key, std::string(text) + std::to_string(code));
}

void StoreExamination() {
    if (!ExamState.ResultsUnsaved) {
        uint8_t key = 0;
        MessageBox(false, key, AlreadyStored);
        return;
    }
    // A store that fails has told the examiner and kept the examination unsaved.
    AppendBaseRecord();
}

// The printout: a rule of underscores, then the report line by line, each cut to 255.
IoResult ComposePrintout(std::string& text) {
    TextReader reader;
    if (IoResult opened = OpenTextFile(reader, ReportFileName); opened != IoOk)
        return opened;
    text.assign(PrintRuleLength, PrintRuleChar);
    text += LineEnd;
    std::string_view line;
    while (NextTextLine(reader, line, PrintedLineLimit)) {
        text += line;
        text += LineEnd;
    }
    CloseTextFile(reader);
    return reader.error;
}

// A print that fails is shown; the examination and its results stay as they are.
void PrintReport() {
    std::string text;
    if (IoResult read = ComposePrintout(text); read != IoOk) {
        ShowCodedMessage(ReportUnreadable, read);
        return;
    }
    PrintAndTell(text);
}

} // namespace

void ShowResults() {
    ViewTextFile(ReportFileName);
    int16_t choice = 1;
    OpenBox(80, 25, 1, 1, 1, 1, 1, "");
    for (;;) {
        std::string items[] = {
            std::string(ItemReturn),
            std::string(ItemStore) + std::string(ExamState.ResultsUnsaved ? UnsavedMark : ""),
            std::string(ItemPrint),
        };
        VerticalMenu(choice, 40, 12, 3, 0, 2, 15, 14, items, ResultsMenuTitle);
        if (choice == 1) {
            PopWindow();
            return;
        }
        if (choice == 2)
            StoreExamination();
        else
            PrintReport();
    }
}

bool GiveUpUnsavedResults() {
    if (!ExamState.ResultsUnsaved)
        return true;
    uint8_t key = 0;
    MessageBox(true, key, UnsavedResultsQuestion);
    return key != KeyCode::Esc;
}
