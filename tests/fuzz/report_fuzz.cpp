// Fuzz target of the report: random counts and flags over a random text base, in both
// methods. The report is always written whole: its header, then lines of the base or of
// the charts, none longer than a line of the base may be. Counts run from -8 to 15, past
// the table's edges on both sides; a chart draws a row per level, so counts in the
// thousands would only make each run slower.
#include <string>

#include "formats/choice_count_file.h"
#include "formats/text_reader.h"
#include "method/report.h"
#include "platform/headless/headless.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

constexpr std::size_t SettingsBytes = ChoiceCountFileBytes + 1;

void CheckReport() {
    TextReader report;
    Require(OpenTextFile(report, "tav.RAB") == IoOk);
    std::string line;
    int lines = 0;
    while (ReadTextLine(report, line, 100000)) {
        Require(line.size() <= TextLineMax);
        ++lines;
    }
    Require(report.error == IoOk && lines >= 5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < SettingsBytes)
        return 0;
    EnterFuzzFolder();
    InstallHeadless();
    ExamState = ExamStateRecord{};
    ExamState.Current.surname.Assign("FUZZ");
    ChoiceCounts counts = {};
    for (int k = 0; k < ChoiceCountRecords; ++k)
        counts[k] = int16_t(data[2 * k] % 24 - 8);
    Require(WriteChoiceCountFile(counts) == IoOk);
    const uint8_t flags = data[ChoiceCountFileBytes];
    ExamState.ProfessionMode = (flags & 1) != 0;
    ExamState.SecondPlan = (flags & 2) != 0;
    const char* base = ExamState.ProfessionMode ? "tav1.txt" : "tav.txt";
    WriteInputFile(base, data + SettingsBytes, size - SettingsBytes);
    // A base that lacks a text the profile calls for says so in a box that waits for a key.
    HeadlessType(" ");
    Require(BuildCurrentReport());
    CheckReport();
    return 0;
}
