// The database's dialogs: a failure told with its code, the notice while another program
// holds the file.
#include "screens/base_dialogs.h"

#include <string>

#include "database/base_wait.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "screens/results_texts.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

BaseWait::~BaseWait() {
    if (shown)
        PopWindow();
}

void PauseForBase(BaseWait& wait) {
    if (!wait.shown) {
        OpenBox(int(BaseBusyNotice.size()) + 4, 3, 40 - int(BaseBusyNotice.size()) / 2, 11, 1, 4,
                15, "");
        WriteText(BaseBusyNotice);
        wait.shown = true;
    }
    Delay(BaseWaitStepMs);
}

void ShowBaseError(IoResult code) {
    uint8_t key = 0;
    if (code == IoLocked)
        MessageBox(true, key, BaseBusyMessage);
    else if (code == IoInUse)
        MessageBox(true, key, BaseInUseMessage);
    else
        MessageBox(true, key, std::string(BaseErrorMessage) + std::to_string(IoCode(code)));
}
