// What the presenter writes on its console, ended by a line end, right before it ends: the
// shell reads these to tell the examiner why a test did not run.
#pragma once

#include <string_view>

#include "common/cp866.h"

inline constexpr std::string_view MessageNoPcxKit = " no pcxsuccess"_cp;
inline constexpr std::string_view MessageNoGraphics = " no grsuccess"_cp;
inline constexpr std::string_view MessageNoPortrait = " Нет файла"_cp;
// The examiner ended the test with the stop keys.
inline constexpr std::string_view MessageExaminerStop = " Тест прерван экзаменатором"_cp;
// The tablet mode: the tablet was gone too long, or no address could be listened on.
inline constexpr std::string_view MessageTabletLost = " Планшет отключился"_cp;
inline constexpr std::string_view MessageNoListen = " Не открыт адрес для планшета"_cp;
// The run-time's report of a failed operation on the choice-count file; the code follows.
inline constexpr std::string_view MessageFileError = "Runtime error "_cp;

// On its error output the presenter names the portrait it could not show and why, in one
// line: "ФАЙЛ ПОРТРЕТА r35.pcx: НЕТ ФАЙЛА". The shell shows what follows the lead.
inline constexpr std::string_view PortraitDetailLead = "ФАЙЛ ПОРТРЕТА "_cp;
inline constexpr std::string_view PortraitMissing = "НЕТ ФАЙЛА"_cp;
inline constexpr std::string_view PortraitNotRegular = "НЕ ОБЫЧНЫЙ ФАЙЛ"_cp;
// Followed by the code of the failed opening.
inline constexpr std::string_view PortraitNotOpened = "НЕ ОТКРЫВАЕТСЯ, КОД "_cp;
inline constexpr std::string_view PortraitUnreadable = "НЕ ЧИТАЕТСЯ ИЛИ ОБРЕЗАН"_cp;
inline constexpr std::string_view PortraitDamaged = "ПОВРЕЖДЕН ИЛИ НЕ PCX"_cp;
