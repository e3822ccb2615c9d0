// The local date from the Windows clock.
#include <windows.h>

#include "platform/machine.h"

CalendarDate SystemDate() {
    SYSTEMTIME local = {};
    GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay};
}
