// The run of the test: start-up in its order, the main round, the comparative round and
// the two bursts of the choice-count file.
#include "presenter/presenter.h"

#include "formats/choice_count_file.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pcx.h"
#include "platform/speaker.h"
#include "presenter/choice_rules.h"
#include "presenter/screens.h"
#include "presenter/texts.h"

namespace {

inline constexpr int ErrorPauseMs = 4000;

struct {
    RoundMarks mainMarks = {};
    std::array<SeriesRemaining, SeriesCount> remainingPositions = {};
    RoundMarks comparativeMarks = {};
} presenter = {};

// One key code; an extended key gives its scan code in its place.
uint8_t ReadChoiceKey() {
    uint8_t code = ReadKey();
    return code == KeyCode::Extended ? ReadKey() : code;
}

void ShowErrorPause() {
    DrawErrorScreen();
    Delay(ErrorPauseMs);
}

// The subject marks the series until End; false when a picture was not shown.
bool ChooseMainSeries(int series) {
    SeriesMarks& marks = presenter.mainMarks[series - 1];
    for (;;) {
        if (!DrawMainSeries(series))
            return false;
        int cursor = 0;
        for (uint8_t key = 0; key != ChoiceKey::End;) {
            DrawMainLabels(marks, cursor);
            key = ReadChoiceKey();
            if (key == ChoiceKey::Space)
                marks[cursor] = NextMark(marks[cursor]);
            else
                cursor = MoveMainCursor(cursor, key);
        }
        if (MainSelectionComplete(marks))
            return true;
        ShowErrorPause();
    }
}

bool ChooseComparativeSeries(int series) {
    SeriesMarks& marks = presenter.comparativeMarks[series - 1];
    SeriesRemaining& remaining = presenter.remainingPositions[series - 1];
    for (;;) {
        marks = {};
        // The main round accepted the series only with four marks, so four are left.
        FindRemainingPositions(presenter.mainMarks[series - 1], remaining);
        if (!DrawComparativeSeries(series, remaining))
            return false;
        int cursor = 0;
        for (uint8_t key = 0; key != ChoiceKey::End;) {
            DrawComparativeLabels(marks, remaining, cursor);
            key = ReadChoiceKey();
            if (key == ChoiceKey::Space)
                marks[remaining[cursor]] = NextMark(marks[remaining[cursor]]);
            else
                cursor = MoveComparativeCursor(cursor, key);
        }
        if (ComparativeSelectionComplete(marks, remaining))
            return true;
        ShowErrorPause();
    }
}

PresenterOutcome FileFailure(IoResult error) {
    return {PresenterEnd::FileError, error};
}

} // namespace

PresenterOutcome RunPortraitTest() {
    presenter = {};
    if (SelectDisplayType(PcxEgaDisplayType) != PcxResult::Ok)
        return {PresenterEnd::NoPcxKit};
    InitGraphics();
    if (GraphResult() != GraphicsResult::Ok)
        return {PresenterEnd::NoGraphics};
    if (SetPcxVideoMode(1) != PcxResult::Ok)
        return {PresenterEnd::NoGraphics};

    ChoiceCountFile file;
    if (IoResult created = CreateChoiceCountFile(file); created != IoOk)
        return FileFailure(created);

    for (int series = 1; series <= SeriesCount; ++series)
        if (!ChooseMainSeries(series))
            return {PresenterEnd::MissingPortrait};
    ChoiceCounts counts = {};
    CountMainRound(presenter.mainMarks, counts);
    if (IoResult written = WriteMainRoundCounts(file, counts); written != IoOk)
        return FileFailure(written);
    ClearDevice();

    for (int series = 1; series <= SeriesCount; ++series)
        if (!ChooseComparativeSeries(series))
            return {PresenterEnd::MissingPortrait};
    SetPcxVideoMode(0);
    CountComparativeRound(presenter.comparativeMarks, presenter.remainingPositions, counts);
    if (IoResult written = WriteComparativeCounts(file, counts); written != IoOk)
        return FileFailure(written);
    return {PresenterEnd::Finished};
}

std::string PresenterEndMessage(const PresenterOutcome& outcome) {
    switch (outcome.end) {
    case PresenterEnd::NoPcxKit:
        return std::string(MessageNoPcxKit);
    case PresenterEnd::NoGraphics:
        return std::string(MessageNoGraphics);
    case PresenterEnd::MissingPortrait:
        return std::string(MessageNoPortrait);
    case PresenterEnd::FileError:
        return std::string(MessageFileError) + std::to_string(outcome.fileError);
    case PresenterEnd::Finished:
        break;
    }
    return {};
}

int PresenterExitCode(const PresenterOutcome& outcome) {
    if (outcome.end != PresenterEnd::FileError)
        return 0;
    // The code survives as the exit status where it fits in one byte.
    return outcome.fileError > 0 && outcome.fileError < 256 ? outcome.fileError : 1;
}
