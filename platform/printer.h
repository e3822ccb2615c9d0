// The printer device "PRN": the system print spooler.
#pragma once

#include <string>
#include <string_view>

// Why a print failed, as far as the printer backend can tell.
enum class PrintFault {
    None,
    NoSpooler,        // the print program is not installed (Linux: lp, package cups-client)
    SpoolerRefused,   // the print program ran and refused the job (no scheduler, no printer)
    NoDefaultPrinter, // Windows: no printer is chosen as the default
    Other,
};

struct PrintOutcome {
    int code = 0; // 0, or the error code the user is shown
    PrintFault fault = PrintFault::None;
    std::string spoolerSays; // the print program's first line of complaint, CP866, or empty
};

// Prints CP866 text through the system's printer: lp on POSIX, the default printer on Windows.
PrintOutcome PrintText(std::string_view cp866);
// Hands bytes to the spooler as they are (a PDF document): lp on POSIX; not on Windows.
PrintOutcome PrintBytes(std::string_view bytes);
