// Menu item 2: the test itself, given by the presenter mab run as a child program.
#pragma once

#include <string_view>

#include "common/cp866.h"

// The alarm when mab cannot be started; the error code follows in decimal.
inline constexpr std::string_view PresenterStartFailure = "Не могу запустить тест,ошибка "_cp;

// Why a run gave no results; the presenter's own message, its exit code or the signal
// that ended it follow.
inline constexpr std::string_view RunNoGraphics = "ТЕСТ НЕ ПРОВЕДЕН: НЕТ ГРАФИЧЕСКОГО ЭКРАНА"_cp;
inline constexpr std::string_view RunNoPortrait = "ТЕСТ ПРЕРВАН: НЕ ПРОЧИТАН ФАЙЛ ПОРТРЕТА"_cp;
inline constexpr std::string_view RunCountsNotWritten = "ТЕСТ ПРЕРВАН: НЕ ЗАПИСАН tav.dat"_cp;
inline constexpr std::string_view RunKilled = "ТЕСТ ПРЕРВАН: mab ОСТАНОВЛЕН"_cp;
inline constexpr std::string_view RunBrokenOff = "ТЕСТ ПРЕРВАН: РЕЗУЛЬТАТЫ НЕ ЗАПИСАНЫ"_cp;
// The examiner stopped the test with the stop keys: said alone, since nothing went wrong.
inline constexpr std::string_view RunStoppedByExaminer = "ТЕСТ ПРЕРВАН ЭКЗАМЕНАТОРОМ"_cp;
inline constexpr std::string_view RunTabletLost = "ТЕСТ ПРЕРВАН: ПЛАНШЕТ ОТКЛЮЧИЛСЯ"_cp;
inline constexpr std::string_view RunNoListen = "ТЕСТ НЕ ПРОВЕДЕН: НЕТ СЕТИ ДЛЯ ПЛАНШЕТА"_cp;
inline constexpr std::string_view RunExitCode = ", КОД "_cp;
inline constexpr std::string_view RunSignal = ", СИГНАЛ "_cp;

// Menu item 2's question: where the subject takes the test.
inline constexpr std::string_view PlaceTitle = " ГДЕ ПРОВОДИТЬ ТЕСТ "_cp;
inline constexpr std::string_view PlaceScreen = "НА ЭКРАНЕ"_cp;
inline constexpr std::string_view PlaceTablet = "НА ПЛАНШЕТЕ"_cp;
// The tablet chosen in a build without it.
inline constexpr std::string_view TabletNotBuilt =
    "ТЕСТ НА ПЛАНШЕТЕ В ЭТОЙ ВЕРСИИ НЕ ПРЕДУСМОТРЕН"_cp;

enum class PresenterPlace { Screen, Tablet };

// Asks for the screen or the tablet, offering the last answer, which the working folder's
// settings keep (the screen when none is kept). False when the answer cannot be run here.
bool ChoosePresenterPlace(PresenterPlace& place);

// Runs "./mab" from the current directory with the terminal handed over, and brings the
// shell's screen back exactly as it was. True when mab ended normally and "tav.dat" holds
// both rounds. Otherwise the examiner is told why (a failure to start goes to the alarm)
// and "tav.dat" is put back as it was before the run.
// On the tablet, mab serves the test while the shell's waiting window shows the address.
bool RunPresenter(PresenterPlace place = PresenterPlace::Screen);
