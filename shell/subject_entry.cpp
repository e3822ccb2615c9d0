// Subject data entry: a window of four prompts that each wait for an acceptable value.
#include "shell/subject_entry.h"

#include <cstdint>
#include <string>

#include "common/record_rules.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "shell/current_examination.h"
#include "shell/entry_texts.h"
#include "shell/exam_state.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

constexpr int RefusalHz = 100;

// Asks again, on a cleared row, until the first characters typed, as many as the field
// holds, pass the rule.
std::string ReadSurname() {
    for (;;) {
        WriteText(SurnamePrompt);
        for (std::size_t i = 0; i < SurnameWidth; ++i)
            WriteText(SurnameFieldCell);
        GotoXY(WhereX() - int(SurnameWidth), WhereY());
        std::string surname = ReadLineCut(SurnameWidth);
        if (SurnameAcceptable(surname))
            return surname;
        Beep(RefusalHz);
        // A long line may have wrapped onto more rows: all of them go, so row 1 is blank.
        int rowsTaken = WhereY() - 1;
        GotoXY(1, 1);
        for (int i = 0; i < rowsTaken; ++i)
            DeleteLine();
    }
}

uint8_t ReadAge() {
    WriteText(AgePrompt);
    int age = 0;
    uint8_t code = 0;
    do {
        code = ReadKey();
        if (code >= '0' && code <= '9') {
            age = age * 10 + (code - '0');
            WriteChar(code);
        } else {
            Beep(RefusalHz);
        }
    } while (code != KeyCode::Enter && age <= AgeNeedingEnter);
    WriteText("\r\n");
    return uint8_t(age);
}

uint8_t ReadSex() {
    WriteText(SexPrompt);
    uint8_t code = ReadKey();
    while (!SexAcceptable(code)) {
        Beep(RefusalHz);
        code = ReadKey();
    }
    WriteChar(code);
    WriteText("\r\n");
    return code;
}

std::string ReadInfo() {
    WriteText(InfoPrompt);
    WriteText("\r\n");
    return ReadLineCut(InfoWidth);
}

} // namespace

void EnterSubject() {
    if (!GiveUpCurrentResults())
        return;
    OpenBox(80, 9, 1, 5, 15, 1, 14, SubjectWindowTitle);
    BaseRecord& subject = ExamState.Current;
    subject.date = ExamState.RunDate;
    subject.surname.Assign(ReadSurname());
    subject.age = ReadAge();
    subject.sex = ReadSex();
    subject.info.Assign(ReadInfo());
    ExamState.SubjectEntered = true;
    ExamState.ResultsUnsaved = false;
    ExamState.ResultsReady = false;
    PopWindow();
}
