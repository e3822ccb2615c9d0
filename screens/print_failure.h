// What the examiner is told when a print fails: the reason in words, then the code.
#pragma once

#include <string>
#include <vector>

#include "platform/printer.h"

// The longest message a message box shows whole on the 80-column screen.
inline constexpr std::size_t PrintMessageLimit = 72;

// The message for a failed print ("НЕТ ПРОГРАММЫ ПЕЧАТИ lp …, КОД 2", "ПРИНТЕР НЕ ГОТОВ: and the
// spooler's own words, КОД 160"), never longer than PrintMessageLimit.
std::string DescribePrintFailure(const PrintOutcome& outcome);

// The same message with a long complaint of the spooler wrapped over two lines, each within
// PrintMessageLimit, the code at the end.
std::vector<std::string> DescribePrintFailureLines(const PrintOutcome& outcome);

// Prints CP866 text with "ПЕЧАТЬ..." shown while the spooler works, drops the keys typed
// meanwhile, and says what was sent, or why not; true when it was printed.
bool PrintAndTell(std::string_view cp866);
