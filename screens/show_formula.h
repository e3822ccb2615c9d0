// The formula window of F1 in the browser: the selected subject's examinations summed up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/io_result.h"
#include "database/base_file.h"
#include "method/formula.h"
#include "platform/printer.h"

inline constexpr const char* FormulaFileName = "tav.frm";
inline constexpr const char* SheetFileName = "tav.pdf";

// Why "2" did not print the subject's profile sheet; code is the file's or the printer's,
// print the printer's whole answer.
enum class SheetFailure { None, Unavailable, Font, Base, Drawing, File, Printer };
struct SheetOutcome {
    SheetFailure failure = SheetFailure::None;
    int code = 0;
    PrintOutcome print = {};
};
// Writes the sheet of record cursor's subject as "tav.pdf" and prints it. The drawing lives
// above the browser: the program that has it passes it in; without it (nullptr) "2" says so.
using SheetPrinter = SheetOutcome (*)(BaseFile& base, int16_t cursor, int16_t last);

// Counts every live record (0..last) of base whose surname is that of record cursor, in one pass.
IoResult CountSubjectExaminations(BaseFile& base, int16_t cursor, int16_t last,
                                  FormulaCounters& counters, int& n);
// Writes the lines as "tav.frm", replacing an old one.
IoResult WriteFormulaFile(const std::vector<std::string>& lines);
// "tav.frm" as it lies on the disk, each line ended by a line break: what the window and the
// printer are given, so both show what the file holds.
IoResult ReadFormulaFile(std::string& text);
// Counts every live record (0..last) of base of the selected record's subject, writes the formula
// to "tav.frm", shows it from the file and prints it on "1"; "2" prints the profile sheet
// through printSheet and "3" shows the series analysis, each leaving the window open. The
// current examination, its flags, "tav.dat" and the report stay as they are. Failures are shown
// with their code.
void ShowFormula(BaseFile& base, int16_t cursor, int16_t last, SheetPrinter printSheet);
