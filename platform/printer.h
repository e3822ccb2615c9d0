// The printer device "PRN": the system print spooler.
#pragma once

#include <string>
#include <string_view>

// Why a print failed, as far as the printer backend can tell.
enum class PrintFault {
    None,
    NoSpooler,        // the print program is not installed (Linux: lp, package cups-client)
    SpoolerRefused,   // the print program ran and refused the job (no scheduler, no printer)
    NotResponding,    // the print program did not finish within the limit and was stopped
    NoDefaultPrinter, // Windows: no printer is chosen as the default
    Other,
};

struct PrintOutcome {
    int code = 0; // 0, or the error code the user is shown
    PrintFault fault = PrintFault::None;
    std::string spoolerSays; // the print program's first line of complaint, CP866, or empty
    std::string job;         // on success, the job as the spooler names it ("audit-3"), or empty
};

// How long the print program may take before the job is given up.
inline constexpr int PrintLimitMs = 30000;

// Prints CP866 text through the system's printer: lp on POSIX, the default printer on Windows.
// A print program still running after limitMs is stopped, its job cancelled where it named one.
PrintOutcome PrintText(std::string_view cp866, int limitMs = PrintLimitMs);
// Hands bytes to the spooler as they are (a PDF document): lp on POSIX; not on Windows.
PrintOutcome PrintBytes(std::string_view bytes, int limitMs = PrintLimitMs);
