// The database's dialogs: a failure told with its code, the notice while another program
// holds the file.
#include "screens/base_dialogs.h"

#include <string>

#include "common/file_messages.h"
#include "database/base_wait.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "screens/results_texts.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

// Runs when the caller's wait goes out of scope. The notice must be the top window by then, as
// PopWindow names no window.
BaseWait::~BaseWait() {
    if (shown)
        PopWindow();
}

// Keeps no count of time: the caller decides how often to call it and when to stop. The first call
// opens the notice, later ones only pause.
void PauseForBase(BaseWait& wait) {
    if (!wait.shown) {
        // A notice of 30 characters gives width 34 at column 25, centred on 80 columns.
        OpenBox(int(BaseBusyNotice.size()) + 4, 3, 40 - int(BaseBusyNotice.size()) / 2, 11, 1, 4,
                15, "");
        WriteText(BaseBusyNotice);
        wait.shown = true;
    }
    Delay(BaseWaitStepMs);
}

namespace {

// The first two reasons are told in words without a number; any other code is shown as a number
// after LockCode.
std::string LockFileReason(IoResult code) {
    if (code == IoNotRegularFile || code == IoForeignLink)
        return std::string(LockNotRegular);
    if (code == IoAccessDenied)
        return std::string(LockNoAccess);
    return std::string(LockCode) + std::to_string(IoCode(code));
}

} // namespace

std::string BaseFailureText(std::string_view text, IoResult code, BaseFailurePlace place) {
    switch (place) {
    case BaseFailurePlace::LockFile: {
        const std::size_t name = text.find("tav.BAZ");
        // Keeps what stands before "tav.BAZ" and puts the lock file's name in its place, dropping
        // the rest of text with its code label. If the name is not found, nothing of text is kept.
        return std::string(text.substr(0, name == std::string_view::npos ? 0 : name)) +
               std::string(LockFileName) + LockFileReason(code);
    }
    case BaseFailurePlace::ReadOnlyFolder:
        // Both text and code are left out here; the folder's message stands alone.
        return std::string(FolderReadOnlyMessage);
    case BaseFailurePlace::Base:
        break;
    }
    return FileFailureText("tav.BAZ", text, code);
}

void ShowBaseError(IoResult code, BaseFailurePlace place) {
    uint8_t key = 0;
    // These two codes are told the same way whatever the place; place matters only for the rest.
    if (code == IoLocked)
        MessageBox(true, key, BaseBusyMessage);
    else if (code == IoInUse)
        MessageBox(true, key, BaseInUseMessage);
    else
        MessageBox(true, key, BaseFailureText(BaseErrorMessage, code, place));
}
