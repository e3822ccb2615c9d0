// Messages of tavtool on standard error.
#pragma once

#include <string>
#include <string_view>

#include "common/io_result.h"
#include "tavtool/output.h"

// "tavtool: <text>" and a line end.
void SayProblem(Output& err, std::string_view text);
// A failed file operation, its code in words; gives ExitTrouble.
int SayFileError(Output& err, std::string_view doing, const std::string& path, IoResult code);
// Writes out what is left of the output; code, or ExitTrouble when the output failed.
int FinishOutput(Output& out, Output& err, int code);
