// The formula window of F1 in the browser: the selected subject's examinations summed up.
#pragma once

#include <cstdint>

inline constexpr const char* FormulaFileName = "tav.frm";

// Counts every live record (0..last) of the selected record's subject, writes the formula
// to "tav.frm", shows it from the file and prints it on "1". The current examination,
// its flags, "tav.dat" and the report stay as they are. Failures are shown with their code.
void ShowFormula(int16_t cursor, int16_t last);
