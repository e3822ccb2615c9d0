// Menu item 2 on the tablet: mab serves the test, the shell shows where and waits.
#pragma once

#include <string_view>

#include "common/cp866.h"
#include "platform/program.h"

inline constexpr std::string_view TabletWindowTitle = "ТЕСТ НА ПЛАНШЕТЕ"_cp;
inline constexpr std::string_view TabletStarting = "Запускаю тест для планшета..."_cp;
inline constexpr std::string_view TabletOpenLine1 = "Откройте на планшете адрес,"_cp;
inline constexpr std::string_view TabletOpenLine2 = "который написан внизу, или"_cp;
inline constexpr std::string_view TabletOpenLine3 = "наведите камеру планшета на код."_cp;
inline constexpr std::string_view TabletOneDevice = "Адрес действует для одного планшета"_cp;
inline constexpr std::string_view TabletOneTest = "и только для этого теста."_cp;
inline constexpr std::string_view TabletStopHint = "Любая клавиша здесь прерывает тест."_cp;
inline constexpr std::string_view TabletStopping = "Останавливаю тест..."_cp;

// Runs "./mab --tablet" beside the shell with the waiting window open: the address mab
// gives as text and as a QR code, any key the examiner's stop. Returns 0 once mab has
// ended (its outcome as RunChildProgram gives it), or the error code of starting it.
int RunPresenterOnTablet(ChildOutcome& outcome);
