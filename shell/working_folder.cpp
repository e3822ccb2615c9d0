// The folder lock of the shell, its command line and the choice of its database.
#include "shell/working_folder.h"

#include <cstdio>
#include <string_view>

#include "common/file_messages.h"
#include "database/base_file.h"
#include "formats/settings_file.h"
#include "platform/file.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "shell/exam_state.h"
#include "shell/texts.h"
#include "textui/dialogs.h"

namespace {

// Held open, and so locked, until the process ends.
FileHandle folderLock;

// The refusal on a screen of its own, then the end of the shell.
[[noreturn]] void RefuseStart(const std::string& text) {
    SetTextWindow(1, 1, ScreenColumns, ScreenRows);
    SetColors(1, 0);
    ClearWindow();
    uint8_t key = 0;
    MessageBox(true, key, text);
    SetColors(0, 15);
    HaltProgram(1);
}

// On Windows the one other argument names the working folder, which the start has entered
// already; elsewhere the shell takes no other argument.
bool IsFolderArgument(std::string_view arg) {
#ifdef _WIN32
    return !arg.starts_with("--");
#else
    static_cast<void>(arg);
    return false;
#endif
}

} // namespace

bool ReadStartOptions(int argc, char** argv, std::string& base, std::string& problem) {
    constexpr std::string_view Option = "--base", OptionIs = "--base=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == Option && i + 1 < argc && argv[i + 1][0] != '\0') {
            base = argv[++i];
        } else if (arg.starts_with(OptionIs) && arg.size() > OptionIs.size()) {
            base = arg.substr(OptionIs.size());
        } else if (!IsFolderArgument(arg)) {
            problem = StartUsage;
            return false;
        }
    }
    return true;
}

void ClaimWorkingFolder() {
    IoResult opened = OpenFile(folderLock, FolderLockName, FileAccess::OpenHere);
    // A folder the user may not write holds no working files of this shell either: the
    // shell says so when it comes to write them.
    if (opened == IoAccessDenied || opened == IoReadOnlyStorage)
        return;
    IoResult locked = opened == IoOk ? LockFile(folderLock, FileLockKind::Exclusive) : opened;
    if (locked == IoOk)
        return;
    if (locked == IoLocked)
        RefuseStart(std::string(FolderTakenMessage));
    RefuseStart(FileFailureText(FolderLockName, FolderLockFailed, locked));
}

void ChooseBase(const std::string& given) {
    if (!given.empty()) {
        ShellBase.path = given;
        return;
    }
    Settings settings;
    if (IoResult read = ReadSettingsFile(SettingsFileName, settings); read != IoOk)
        RefuseStart(FileFailureText(SettingsFileName, SettingsReadFailed, read));
    if (!settings.base.empty())
        ShellBase.path = settings.base;
}
