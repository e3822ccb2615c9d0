// The database's dialogs, which the results screen, the browser and the formula window show.
#pragma once

#include "common/io_result.h"

// Shows a failed operation on "tav.BAZ" with its code and waits for a key; a database held
// by another program is told in words.
void ShowBaseError(IoResult code);

// The wait while another program holds the database: a notice stays up while it lasts and
// goes when the wait does.
struct BaseWait {
    bool shown = false;

    BaseWait() = default;
    BaseWait(const BaseWait&) = delete;
    BaseWait& operator=(const BaseWait&) = delete;
    ~BaseWait();
};
// One step of the database's wait policy (RetryWhileLocked) on the screen: the notice shown,
// a moment waited. When the patience runs out nothing was changed, and
// ShowBaseError(IoLocked) says so once the wait is gone.
void PauseForBase(BaseWait& wait);
