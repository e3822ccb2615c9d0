// "2" in the formula window: the subject's profile sheet as "tav.pdf", sent to the printer.
#pragma once

#include <cstdint>

#include "screens/show_formula.h"

// The sheet of record cursor's subject over the live records 0..last of base, drawn by the
// installed backend or the one loaded now.
SheetOutcome PrintSubjectSheet(BaseFile& base, int16_t cursor, int16_t last);
