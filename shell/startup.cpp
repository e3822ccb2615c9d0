// Start-up: blue screen, the four title windows that stay for the run, the date.
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/machine.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "shell/exam_state.h"
#include "shell/texts.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

// Pads with a space, so 3 gives " 3"; ZeroFilled later turns that space into a zero.
std::string TwoPositions(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", value % 100);
    return text;
}

std::string ZeroFilled(std::string date) {
    for (char& c : date)
        if (c == ' ')
            c = '0';
    return date;
}

void WriteAt(int x, int y, std::string_view text) {
    GotoXY(x, y);
    WriteText(text);
}

} // namespace

// The boxes are not popped here, so they stay beneath later windows. Each text follows its own box
// because its coordinates count from the newest window.
void DrawTitleScreen() {
    OpenBox(80, 6, 1, 1, 1, 3, 14, "");
    WriteAt(25, 2, MakerLine1);
    WriteAt(27, 4, MakerLine2);
    OpenBox(70, 3, 5, 23, 1, 3, 15, PhoneWindowTitle);
    WriteAt(14, 1, PhoneLine);
    OpenBox(10, 3, 2, 10, 0, 7, 14, VersionTitle);
    WriteAt(3, 1, VersionNumber);
    OpenBox(30, 5, 1, 16, 0, 7, 14, "");
    WriteAt(10, 2, ProductName);
}

// Any refused part restarts the whole date: the row is deleted and the text is built again from
// the year. Typing 94, 3, 11 gives "94/ 3/11", returned as "94/03/11".
std::string AskExamDate() {
    OpenBox(44, 6, 33, 10, 0, 1, 15, DateWindowTitle);
    WriteAt(2, 2, DateFormatHint);
    std::string date;
    for (;;) {
        GotoXY(32, 3);
        DeleteLine();
        int year = ReadNumber(2);
        if (year < 94)
            continue;
        date = std::to_string(year) + "/";
        WriteChar('/');
        int month = ReadNumber(2);
        if (month < 1 || month > 12)
            continue;
        date += TwoPositions(month) + "/";
        WriteChar('/');
        int day = ReadNumber(2);
        if (day < 1 || day > 31)
            continue;
        date += TwoPositions(day);
        break;
    }
    PopWindow();
    return ZeroFilled(date);
}

// Only the last two digits count: 1980 gives 80 and opens the date window, while 5 March 2024
// becomes "24/03/05" without a question.
std::string SettleExamDate(CalendarDate clock) {
    int yy = clock.year % 100;
    if (yy >= 51 && yy <= 93)
        return AskExamDate();
    return ZeroFilled(TwoPositions(yy) + "/" + TwoPositions(clock.month) + "/" +
                      TwoPositions(clock.day));
}

void EndOnFailure() {
    // The terminal is handed back first, otherwise the message would go to the shell's screen. The
    // hook is tested because it may be unset.
    if (Machine.shutdown)
        Machine.shutdown();
    // Nothing is allocated here: the failure may be that memory ran out.
    [[maybe_unused]] int written =
        std::fputs(ExamState.ResultsUnsaved ? FailureLostResultsMessage : FailureMessage, stderr);
    // Ends at once, running no destructors or exit handlers.
    std::_Exit(FailureExitCode);
}

void StartShell() {
    std::set_terminate(EndOnFailure);
    SetTextWindow(1, 1, ScreenColumns, ScreenRows);
    SetColors(1, 0);
    ClearWindow();
    ExamState.MenuChoice = 1;
    ExamState.SubjectEntered = false;
    ExamState.ResultsReady = false;
    ExamState.ResultsUnsaved = false;
    ExamState.DatabaseOpen = false;
    // The title comes before the date, so that a date window opens over it and uncovers it when
    // popped.
    DrawTitleScreen();
    ExamState.RunDate.Assign(SettleExamDate(Today()));
    ExamState.Current.date = ExamState.RunDate;
    ExamState.ProfessionMode = true;
    ExamState.SecondPlan = false;
}
