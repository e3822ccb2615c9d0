// The database's dialogs, which the results screen, the browser and the formula window show.
#pragma once

#include <string>
#include <string_view>

#include "common/io_result.h"
#include "database/base_file.h"

// Shows a failed operation on "tav.BAZ" with its code and waits for a key; a database held
// by another program is told in words. With the place the failure was met, a failure at the
// lock file or in a folder that takes no new file is told as such.
void ShowBaseError(IoResult code, BaseFailurePlace place = BaseFailurePlace::Base);
// The text of a failure on the database: text (which names "tav.BAZ") and the code, or, when
// the failure was met at the lock file or in a folder that takes no new file, that place and
// the reason; a link of another user is named as such.
std::string BaseFailureText(std::string_view text, IoResult code, BaseFailurePlace place);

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
