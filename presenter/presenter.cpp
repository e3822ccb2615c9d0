// The run of the test: start-up in its order, the main round, the comparative round and
// the two bursts of the choice-count file; choices by keys or by pointer, and the
// examiner's stop.
#include "presenter/presenter.h"

#include "formats/choice_count_file.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pcx.h"
#include "platform/speaker.h"
#include "platform/window_events.h"
#include "presenter/choice_rules.h"
#include "presenter/screens.h"
#include "presenter/texts.h"

namespace {

inline constexpr int ErrorPauseMs = 4000;

struct {
    RoundMarks mainMarks = {};
    std::array<SeriesRemaining, SeriesCount> remainingPositions = {};
    RoundMarks comparativeMarks = {};
    // From the first press of the run on, every series screen has the "ДАЛЕЕ" button.
    bool pointerUsed = false;
} presenter = {};

// How a series ended.
enum class SeriesEnd { Passed, PictureMissing, Stopped };

// What the subject did next, as the keys say it: a press on a portrait puts the cursor
// there and gives Space, a press on the button gives End, any other press nothing (0).
struct Choice {
    uint8_t key = 0;
    int cursor = -1; // where a press put the cursor, or -1
    bool stopped = false;
};

// One key code; an extended key gives its scan code in its place.
uint8_t ReadChoiceKey() {
    uint8_t code = ReadKey();
    return code == KeyCode::Extended ? ReadKey() : code;
}

Choice PressedChoice(Round round, PointerPress press) {
    // The first press brings the button; it cannot have been aimed at it.
    bool buttonShown = presenter.pointerUsed;
    if (!presenter.pointerUsed) {
        presenter.pointerUsed = true;
        DrawNextButton(round);
    }
    if (buttonShown && OnNextButton(round, press.x, press.y))
        return {ChoiceKey::End};
    int portrait = PortraitAt(round, press.x, press.y);
    if (portrait < 0)
        return {};
    return {ChoiceKey::Space, portrait};
}

// The next key or press, in the order they came; the examiner's stop goes before all.
Choice ReadChoice(Round round) {
    for (;;) {
        if (ExaminerStopRequested())
            return {.stopped = true};
        PointerPress press;
        if (TakePointerPress(press))
            return PressedChoice(round, press);
        if (!KeyQueueEmpty())
            return {ReadChoiceKey()};
        WaitForKeyOrPress();
    }
}

// The series screen is up: its button too once a pointer was used, and the pointer shown.
void OfferChoices(Round round) {
    if (presenter.pointerUsed)
        DrawNextButton(round);
    ShowPointer(true);
}

// The error screen for its pause; false when the examiner stopped the test meanwhile.
bool ShowErrorPause() {
    DrawErrorScreen();
    Delay(ErrorPauseMs);
    return !ExaminerStopRequested();
}

// The subject marks the series until End.
SeriesEnd ChooseMainSeries(int series) {
    SeriesMarks& marks = presenter.mainMarks[series - 1];
    for (;;) {
        if (!DrawMainSeries(series))
            return SeriesEnd::PictureMissing;
        OfferChoices(Round::Main);
        int cursor = 0;
        for (Choice choice; choice.key != ChoiceKey::End;) {
            DrawMainLabels(marks, cursor);
            choice = ReadChoice(Round::Main);
            if (choice.stopped)
                return SeriesEnd::Stopped;
            if (choice.cursor >= 0)
                cursor = choice.cursor;
            if (choice.key == ChoiceKey::Space)
                marks[cursor] = NextMark(marks[cursor]);
            else
                cursor = MoveMainCursor(cursor, choice.key);
        }
        ShowPointer(false);
        if (MainSelectionComplete(marks))
            return SeriesEnd::Passed;
        if (!ShowErrorPause())
            return SeriesEnd::Stopped;
    }
}

SeriesEnd ChooseComparativeSeries(int series) {
    SeriesMarks& marks = presenter.comparativeMarks[series - 1];
    SeriesRemaining& remaining = presenter.remainingPositions[series - 1];
    for (;;) {
        marks = {};
        // The main round accepted the series only with four marks, so four are left.
        FindRemainingPositions(presenter.mainMarks[series - 1], remaining);
        if (!DrawComparativeSeries(series, remaining))
            return SeriesEnd::PictureMissing;
        OfferChoices(Round::Comparative);
        int cursor = 0;
        for (Choice choice; choice.key != ChoiceKey::End;) {
            DrawComparativeLabels(marks, remaining, cursor);
            choice = ReadChoice(Round::Comparative);
            if (choice.stopped)
                return SeriesEnd::Stopped;
            if (choice.cursor >= 0)
                cursor = choice.cursor;
            if (choice.key == ChoiceKey::Space)
                marks[remaining[cursor]] = NextMark(marks[remaining[cursor]]);
            else
                cursor = MoveComparativeCursor(cursor, choice.key);
        }
        ShowPointer(false);
        if (ComparativeSelectionComplete(marks, remaining))
            return SeriesEnd::Passed;
        if (!ShowErrorPause())
            return SeriesEnd::Stopped;
    }
}

PresenterOutcome Ended(PresenterEnd end, IoResult error = IoOk) {
    PresenterOutcome outcome;
    outcome.end = end;
    outcome.fileError = error;
    return outcome;
}

// Why a portrait was not shown, in the words the shell passes on.
std::string PortraitReason(const PortraitFailure& failure) {
    switch (failure.result) {
    case PcxResult::CannotOpen:
        if (failure.openError == IoFileMissing)
            return std::string(PortraitMissing);
        if (failure.openError == IoNotRegularFile)
            return std::string(PortraitNotRegular);
        return std::string(PortraitNotOpened) + std::to_string(int(failure.openError));
    case PcxResult::CannotRead:
        return std::string(PortraitUnreadable);
    default:
        return std::string(PortraitDamaged);
    }
}

// The run's end when a series did not pass.
PresenterOutcome SeriesFailure(SeriesEnd end) {
    if (end == SeriesEnd::Stopped)
        return Ended(PresenterEnd::ExaminerStop);
    return PortraitFailureOutcome();
}

PresenterOutcome FileFailure(IoResult error) {
    return Ended(PresenterEnd::FileError, error);
}

} // namespace

PresenterOutcome PortraitFailureOutcome() {
    PresenterOutcome outcome = Ended(PresenterEnd::MissingPortrait);
    const PortraitFailure& failure = FirstPortraitFailure();
    outcome.portrait = failure.name;
    outcome.portraitReason = PortraitReason(failure);
    return outcome;
}

PresenterOutcome RunPortraitTest() {
    presenter = {};
    ForgetPortraitFailure();
    ClearWindowEvents();
    if (SelectDisplayType(PcxEgaDisplayType) != PcxResult::Ok)
        return Ended(PresenterEnd::NoPcxKit);
    InitGraphics();
    if (GraphResult() != GraphicsResult::Ok)
        return Ended(PresenterEnd::NoGraphics);
    if (SetPcxVideoMode(1) != PcxResult::Ok)
        return Ended(PresenterEnd::NoGraphics);

    ChoiceCountFile file;
    if (IoResult created = CreateChoiceCountFile(file); created != IoOk)
        return FileFailure(created);

    for (int series = 1; series <= SeriesCount; ++series)
        if (SeriesEnd end = ChooseMainSeries(series); end != SeriesEnd::Passed)
            return SeriesFailure(end);
    ChoiceCounts counts = {};
    CountMainRound(presenter.mainMarks, counts);
    if (IoResult written = WriteMainRoundCounts(file, counts); written != IoOk)
        return FileFailure(written);
    ClearDevice();

    for (int series = 1; series <= SeriesCount; ++series)
        if (SeriesEnd end = ChooseComparativeSeries(series); end != SeriesEnd::Passed)
            return SeriesFailure(end);
    SetPcxVideoMode(0);
    CountComparativeRound(presenter.comparativeMarks, presenter.remainingPositions, counts);
    if (IoResult written = WriteComparativeCounts(file, counts); written != IoOk)
        return FileFailure(written);
    return Ended(PresenterEnd::Finished);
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
        return std::string(MessageFileError) + std::to_string(IoCode(outcome.fileError));
    case PresenterEnd::ExaminerStop:
        return std::string(MessageExaminerStop);
    case PresenterEnd::TabletLost:
        return std::string(MessageTabletLost);
    case PresenterEnd::NoListen:
        return std::string(MessageNoListen);
    case PresenterEnd::Finished:
        break;
    }
    return {};
}

std::string PortraitDetail(const PresenterOutcome& outcome) {
    if (outcome.end != PresenterEnd::MissingPortrait || outcome.portrait.empty())
        return {};
    return std::string(PortraitDetailLead) + outcome.portrait + ": " + outcome.portraitReason;
}

int PresenterExitCode(const PresenterOutcome& outcome) {
    if (outcome.end != PresenterEnd::FileError)
        return 0;
    // The code survives as the exit status where it fits in one byte.
    const int code = IoCode(outcome.fileError);
    return code > 0 && code < 256 ? code : 1;
}
