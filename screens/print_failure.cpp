// What the examiner sees of a print: the notice while the spooler works, what it sent, and
// the words of a failure.
#include "screens/print_failure.h"

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/results_texts.h"
#include "textui/dialogs.h"
#include "textui/window_stack.h"

namespace {

constexpr std::string_view SpoolerPrefix = "lp: ";
constexpr std::string_view Cut = "...";

std::string_view SpoolerWords(std::string_view says) {
    if (says.starts_with(SpoolerPrefix))
        says.remove_prefix(SpoolerPrefix.size());
    return says;
}

// The text cut to room characters, marked as cut.
std::string CutTo(std::string_view text, std::size_t room) {
    if (text.size() <= room)
        return std::string(text);
    return std::string(text.substr(0, room - Cut.size())) + std::string(Cut);
}

std::string CodeText(const PrintOutcome& outcome) {
    return std::string(CodeFollows) + std::to_string(outcome.code);
}

// The first line up to the last blank that keeps it within the limit.
std::size_t BreakBefore(std::string_view text, std::size_t limit) {
    const std::size_t blank = text.substr(0, limit + 1).find_last_of(' ');
    return blank == std::string_view::npos || blank == 0 ? limit : blank;
}

// Shows the notice now: the print program may take a while and the screen waits for nothing.
void OpenPrintingNotice() {
    OpenBox(int(PrintingNotice.size()) + 4, 3, 40 - int(PrintingNotice.size()) / 2, 11, 1, 4, 15,
            "");
    WriteText(PrintingNotice);
    ShowScreenNow();
}

void DropTypedKeys() {
    while (KeyPressed())
        ReadKey();
}

} // namespace

std::string DescribePrintFailure(const PrintOutcome& outcome) {
    const std::string code = CodeText(outcome);
    switch (outcome.fault) {
    case PrintFault::NoSpooler:
        return std::string(NoPrintProgram) + code;
    case PrintFault::NoDefaultPrinter:
        return std::string(NoDefaultPrinter) + code;
    case PrintFault::NotResponding:
        return std::string(PrinterNotResponding);
    case PrintFault::SpoolerRefused: {
        std::string text(PrinterNotReady);
        const std::size_t room = PrintMessageLimit - text.size() - 2 - code.size();
        if (!outcome.spoolerSays.empty())
            text.append(": ").append(CutTo(SpoolerWords(outcome.spoolerSays), room));
        return text + code;
    }
    case PrintFault::None:
    case PrintFault::Other:
        break;
    }
    return std::string(PrintFailed) + std::to_string(outcome.code);
}

std::vector<std::string> DescribePrintFailureLines(const PrintOutcome& outcome) {
    if (outcome.fault != PrintFault::SpoolerRefused || outcome.spoolerSays.empty())
        return {DescribePrintFailure(outcome)};
    const std::string whole = std::string(PrinterNotReady) + ": " +
                              std::string(SpoolerWords(outcome.spoolerSays)) + CodeText(outcome);
    if (whole.size() <= PrintMessageLimit)
        return {whole};
    // The complaint goes on under the first line; the code stays at the end of the second.
    const std::string code = CodeText(outcome);
    const std::string_view words(whole.data(), whole.size() - code.size());
    const std::size_t split = BreakBefore(words, PrintMessageLimit);
    std::string_view rest = words.substr(split);
    while (rest.starts_with(' '))
        rest.remove_prefix(1);
    return {std::string(words.substr(0, split)),
            CutTo(rest, PrintMessageLimit - code.size()) + code};
}

bool PrintAndTell(std::string_view cp866) {
    OpenPrintingNotice();
    PrintOutcome outcome = PrintText(cp866);
    PopWindow();
    // Keys typed while the spooler worked were meant for a screen that did not answer: a
    // second Enter must not print the report again.
    DropTypedKeys();
    uint8_t key = 0;
    if (outcome.code == 0) {
        std::string sent(PrintSent);
        if (!outcome.job.empty())
            sent.append(": ").append(outcome.job);
        MessageBox(false, key, CutTo(sent, PrintMessageLimit));
        return true;
    }
    const std::vector<std::string> lines = DescribePrintFailureLines(outcome);
    const std::vector<std::string_view> shown(lines.begin(), lines.end());
    MessageBoxLines(true, key, shown);
    return false;
}
