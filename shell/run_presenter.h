// Menu item 2: the test itself, given by the presenter mab run as a child program.
#pragma once

#include <string_view>

#include "common/cp866.h"

// The alarm when mab cannot be started; the error code follows in decimal.
inline constexpr std::string_view PresenterStartFailure = "Не могу запустить тест,ошибка "_cp;

// Runs "./mab" from the current directory with the terminal handed over, and brings the
// shell's screen back exactly as it was; a failure to start goes to the alarm.
void RunPresenter();
