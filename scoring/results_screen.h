// The results screen: the report in the viewer, then store, print or return; and the screens
// of the database's outcomes, which the browser shows too.
#pragma once

#include <string>
#include <string_view>

#include "common/io_result.h"

// Shows "tav.RAB" and offers "ВОЗВРАТ", "ЗАПИСЬ В БАЗУ" and "ПЕЧАТЬ" until "ВОЗВРАТ".
void ShowResults();

// With unstored results, asks whether to give them up; false when the examiner keeps them
// with Esc. True at once when there is nothing to lose.
bool GiveUpUnsavedResults();

// Stores the current examination into "tav.BAZ", asking first when there is no such file
// ("НЕТ" creates nothing) and telling every failure with its code. True when the record is
// in the file: then the examination counts as stored and a new one starts with the subject.
bool StoreCurrentExamination();

// Shows a failed operation on "tav.BAZ" with its code and waits for a key; a database held
// by another program is told in words.
void ShowBaseError(IoResult code);
// The text of a failure on the database: text (which names "tav.BAZ") and the code, or, when
// the failure was met at the lock file or in a folder that takes no new file, that place and
// the reason; a link of another user is named as such.
std::string BaseFailureText(std::string_view text, IoResult code);

// The wait while another program holds the database: a notice stays up while it lasts and
// goes when the wait does.
struct BaseWait {
    int waitedMs = 0;
    bool shown = false;

    BaseWait() = default;
    BaseWait(const BaseWait&) = delete;
    BaseWait& operator=(const BaseWait&) = delete;
    ~BaseWait();
};
// For an operation that found the database locked: shows the notice, waits a moment and is
// true while a few seconds of patience last, so the caller tries again; false when it is
// to give up (nothing was changed; ShowBaseError(IoLocked) says so).
bool WaitForBase(BaseWait& wait);
