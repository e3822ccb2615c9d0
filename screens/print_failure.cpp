// What the examiner is told when a print fails.
#include "screens/print_failure.h"

#include "screens/results_texts.h"
#include "textui/dialogs.h"

namespace {

constexpr std::string_view SpoolerPrefix = "lp: ";
constexpr std::string_view Cut = "...";

// The spooler's words after "ПРИНТЕР НЕ ГОТОВ: ", cut so the code still fits.
std::string SpoolerWords(std::string_view says, std::size_t room) {
    if (says.starts_with(SpoolerPrefix))
        says.remove_prefix(SpoolerPrefix.size());
    if (says.size() <= room)
        return std::string(says);
    return std::string(says.substr(0, room - Cut.size())) + std::string(Cut);
}

} // namespace

std::string DescribePrintFailure(const PrintOutcome& outcome) {
    const std::string code = std::string(CodeFollows) + std::to_string(outcome.code);
    switch (outcome.fault) {
    case PrintFault::NoSpooler:
        return std::string(NoPrintProgram) + code;
    case PrintFault::NoDefaultPrinter:
        return std::string(NoDefaultPrinter) + code;
    case PrintFault::SpoolerRefused: {
        std::string text(PrinterNotReady);
        const std::size_t room = PrintMessageLimit - text.size() - 2 - code.size();
        if (!outcome.spoolerSays.empty())
            text.append(": ").append(SpoolerWords(outcome.spoolerSays, room));
        return text + code;
    }
    case PrintFault::None:
    case PrintFault::Other:
        break;
    }
    return std::string(PrintFailed) + std::to_string(outcome.code);
}

bool PrintAndTell(std::string_view cp866) {
    PrintOutcome outcome = PrintText(cp866);
    if (outcome.code == 0)
        return true;
    uint8_t key = 0;
    MessageBox(true, key, DescribePrintFailure(outcome));
    return false;
}
