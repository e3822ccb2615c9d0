// What the presenter writes on its console, with no line end, right before it ends: the
// shell reads these to tell the examiner why a test did not run.
#pragma once

#include <string_view>

#include "common/cp866.h"

inline constexpr std::string_view MessageNoPcxKit = " no pcxsuccess"_cp;
inline constexpr std::string_view MessageNoGraphics = " no grsuccess"_cp;
inline constexpr std::string_view MessageNoPortrait = " Нет файла"_cp;
// The examiner ended the test with the stop keys.
inline constexpr std::string_view MessageExaminerStop = " Тест прерван экзаменатором"_cp;
// The run-time's report of a failed operation on the choice-count file; the code follows.
inline constexpr std::string_view MessageFileError = "Runtime error "_cp;
