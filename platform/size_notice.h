// The notice shown in place of the screen while the terminal is smaller than 80x25.
#pragma once

#include <string>
#include <vector>

// The notice's rows for a terminal of the given size, wrapped between words at its width
// and cut at its height. With exitPending it tells that the question about leaving waits
// for a terminal of 80x25.
std::vector<std::wstring> SizeNoticeRows(int columns, int rows, bool exitPending);
