// The operations of the other subsystems that the main menu calls.
#pragma once

#if __has_include("shell/subject_entry.h")
#include "shell/subject_entry.h"
#else
inline void EnterSubject() {}
#endif
#if __has_include("shell/manual_entry.h")
#include "shell/manual_entry.h"
#else
inline bool EnterCountsManually() {
    return false;
}
#endif
#if __has_include("shell/run_presenter.h")
#include "shell/run_presenter.h"
#else
inline void RunPresenter() {}
#endif
#if __has_include("scoring/report.h")
#include "scoring/report.h"
#else
inline bool BuildReport() {
    return false;
}
#endif
#if __has_include("scoring/results_screen.h")
#include "scoring/results_screen.h"
#else
inline void ShowResults() {}
#endif
#if __has_include("scoring/text_viewer.h")
#include "scoring/text_viewer.h"
#else
#include <string_view>
inline void ViewTextFile(std::string_view) {}
#endif
#if __has_include("database/base_file.h")
#include "database/base_file.h"
#else
inline void CloseBaseFile() {}
#endif

// The database browser comes with its own subsystem work; until then item 7 does nothing.
inline void BrowseBase() {}
