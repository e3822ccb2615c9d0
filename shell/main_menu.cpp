// The main menu and the loop over it; every item calls one operation and comes back.
#include "shell/main_menu.h"

#include "database/base_file.h"
#include "platform/program.h"
#include "screens/base_dialogs.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"
#include "shell/operations.h"
#include "shell/texts.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

constexpr int MenuColumn = 35;
constexpr int MenuRow = 9;
constexpr int16_t SecondPlanItem = 5;
constexpr int PopAllWindows = 99;

std::string Text(std::string_view cp866) {
    return std::string(cp866);
}

// Results of a test run or of typed counts are pending until stored.
void MarkResultsPending() {
    ExamState.ResultsReady = true;
    ExamState.MenuChoice = SecondPlanItem;
    ExamState.ResultsUnsaved = true;
}

void TellNoSubject() {
    uint8_t key = 0;
    MessageBox(false, key, NoSubjectMessage);
}

} // namespace

std::array<std::string, MainMenuItems> MainMenuTexts() {
    return {
        Text(ItemSubject) + (ExamState.SubjectEntered ? Text(SubjectMark) : ""),
        Text(ItemRunTest),
        Text(ItemEnterCounts),
        Text(ExamState.ProfessionMode ? ItemProfession : ItemPsychoanalysis),
        Text(ItemSecondPlan) + (ExamState.SecondPlan ? "+" : "-"),
        Text(ItemResults) + (ExamState.ResultsReady ? Text(ResultsMark) : ""),
        Text(ItemDatabase),
        Text(ItemDescription),
        Text(ItemExit),
    };
}

void MainMenu(int16_t& menuChoice) {
    std::array<std::string, MainMenuItems> items = MainMenuTexts();
    VerticalMenu(menuChoice, MenuColumn, MenuRow, MainMenuItems, 0, 2, 15, 13, items.data(),
                 MainMenuTitle);
}

void RunMenuItem(int16_t item) {
    switch (item) {
    case 1:
        EnterSubject();
        break;
    case 2:
        if (!ExamState.SubjectEntered) {
            TellNoSubject();
            break;
        }
        // A new run or new counts replace the results: unstored ones are asked about first.
        if (!GiveUpCurrentResults())
            break;
        // A run that gave no results has said why and left the examination as it was.
        if (PresenterPlace place; ChoosePresenterPlace(place) && RunPresenter(place))
            MarkResultsPending();
        break;
    case 3:
        if (!ExamState.SubjectEntered) {
            TellNoSubject();
            break;
        }
        if (!GiveUpCurrentResults())
            break;
        // Counts that could not be recorded are no results.
        if (EnterCountsManually())
            MarkResultsPending();
        break;
    case 4:
        ExamState.ProfessionMode = !ExamState.ProfessionMode;
        break;
    case 5:
        ExamState.SecondPlan = !ExamState.SecondPlan;
        break;
    case 6:
        if (!ExamState.ResultsReady) {
            uint8_t key = 0;
            MessageBox(false, key, NoResultsMessage);
            break;
        }
        if (BuildKeptReport())
            ShowCurrentResults();
        break;
    case 7:
        BrowseStoredExaminations();
        break;
    case 8:
        ViewTextFile("tav.doc");
        break;
    case 9:
        ExitProgram();
        break;
    default:
        break;
    }
}

void RunMainLoop() {
    for (;;) {
        MainMenu(ExamState.MenuChoice);
        RunMenuItem(ExamState.MenuChoice);
    }
}

bool ExitAsksFirst() {
    // Unstored results are asked about even when the database was never opened:
    // leaving silently would lose the examination.
    return ExamState.ResultsUnsaved;
}

void ExitProgram() {
    if (ExitAsksFirst()) {
        uint8_t key = 0;
        MessageBox(true, key, UnsavedExitQuestion);
        if (key == 27)
            return;
    }
    for (int i = 0; i < PopAllWindows; ++i)
        PopWindow();
    if (ExamState.DatabaseOpen) {
        if (IoResult closed = CloseBaseFile(ShellBase); closed != IoOk)
            ShowBaseError(closed);
    }
    SetColors(0, 15);
    HaltProgram(0);
}
