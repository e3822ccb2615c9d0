// The series analysis from the browser: one pass over the records, the file, viewer and print.
#include "screens/show_series_analysis.h"

#include <string>
#include <vector>

#include "common/cp866.h"
#include "database/base_file.h"
#include "database/subject_series.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"
#include "method/series_analysis.h"
#include "method/series_analysis_text.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/base_dialogs.h"
#include "screens/formula_window_texts.h"
#include "screens/print_failure.h"
#include "screens/text_viewer.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

// The subject is the selected record's surname, whole and exact, as the formula takes it; the
// analysis is made while the records it reads are there.
IoResult AnalyseSubject(BaseFile& base, int16_t cursor, int16_t last, std::string& surname,
                        SeriesAnalysis& analysis) {
    BaseRecord selected;
    if (IoResult read = ReadBaseRecord(base, cursor, selected); read != IoOk)
        return read;
    surname = std::string(selected.surname.View());
    analysis = BeginSeriesAnalysis(0, std::size_t(last + 1));
    IoResult read = ScanSubjectSeries(base, last, surname, [&](int16_t n, BaseRecordSpan bytes) {
        AddStoredToSeriesAnalysis(analysis, n, bytes);
    });
    if (read != IoOk)
        return read;
    FinishSeriesAnalysis(analysis);
    return IoOk;
}

// The text's glyphs all have a place in the code page.
IoResult WriteAnalysisFile(const std::vector<std::string>& utf8) {
    std::vector<std::string> lines;
    lines.reserve(utf8.size());
    for (const std::string& line : utf8)
        lines.push_back(Utf8ToCp866(line));
    return WriteTextLines(AnalysisFileName, lines);
}

IoResult ReadAnalysisFile(std::string& text) {
    TextReader file;
    if (IoResult opened = OpenTextFile(file, AnalysisFileName); opened != IoOk)
        return opened;
    std::string_view line;
    while (NextTextLine(file, line))
        (text += line) += "\r\n";
    CloseTextFile(file);
    return file.error;
}

void ShowFileFailure(IoResult code) {
    uint8_t key = 0;
    MessageBox(true, key, std::string(AnalysisFileFailed) + std::to_string(IoCode(code)));
}

// After the viewer: "1" prints the file as it lies on the disk, any other key goes back.
void OfferPrint() {
    OpenBox(40, 3, 21, 11, 1, 1, 14, "");
    WriteText(AnalysisPrintKeys);
    uint8_t key = ReadKey();
    if (key == KeyCode::Extended)
        ReadKey();
    PopWindow();
    if (key != '1')
        return;
    std::string text;
    if (IoResult read = ReadAnalysisFile(text); read != IoOk) {
        ShowFileFailure(read);
        return;
    }
    PrintAndTell(text);
}

} // namespace

void ViewSeriesAnalysis(BaseFile& base, int16_t cursor, int16_t last) {
    std::string surname;
    SeriesAnalysis analysis;
    if (IoResult read = AnalyseSubject(base, cursor, last, surname, analysis); read != IoOk) {
        ShowBaseError(read);
        return;
    }
    const std::vector<std::string> lines =
        SeriesAnalysisLines(analysis, {.surname = surname, .glyphs = Cp866Glyphs});
    if (IoResult written = WriteAnalysisFile(lines); written != IoOk) {
        ShowFileFailure(written);
        return;
    }
    ViewTextFile(AnalysisFileName);
    OfferPrint();
}
