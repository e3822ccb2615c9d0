// The printer device "PRN": the system print spooler.
#pragma once

#include <string_view>

// Prints CP866 text through the lp command. Returns 0, or an error code.
int PrintText(std::string_view cp866);
// Hands bytes to the spooler as they are (a PDF document). Returns 0, or an error code.
int PrintBytes(std::string_view bytes);
