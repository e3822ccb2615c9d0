// The words a failed print is shown with, on each system's faults.
#include <gtest/gtest.h>

#include <string>

#include "common/cp866.h"
#include "screens/print_failure.h"

namespace {

TEST(PrintFailure, EveryFaultIsNamedAndKeepsItsCode) {
    // The prefix "lp: " is dropped from the shown text and the rest is cut. The heading and "Error
    // - " take 26 characters, then come 34 of the 100 x, three dots and the nine of ", КОД 160",
    // which makes 72.
    const std::string longComplaint = "lp: Error - " + std::string(100, 'x');
    struct Case {
        PrintOutcome outcome;
        std::string shown; // UTF-8
    };
    // The code stands at the end of each text except the last, where the outcome carries 110 but
    // the words are shown alone.
    const Case cases[] = {
        {{2, PrintFault::NoSpooler, ""}, "НЕТ ПРОГРАММЫ ПЕЧАТИ lp (ПАКЕТ cups-client), КОД 2"},
        {{160, PrintFault::SpoolerRefused, "lp: Error - No default destination."},
         "ПРИНТЕР НЕ ГОТОВ: Error - No default destination., КОД 160"},
        {{160, PrintFault::SpoolerRefused, ""}, "ПРИНТЕР НЕ ГОТОВ, КОД 160"},
        {{160, PrintFault::SpoolerRefused, longComplaint},
         "ПРИНТЕР НЕ ГОТОВ: Error - " + std::string(34, 'x') + "..., КОД 160"},
        {{2, PrintFault::NoDefaultPrinter, ""}, "НЕТ ПРИНТЕРА ПО УМОЛЧАНИЮ, КОД 2"},
        {{32, PrintFault::Other, ""}, "ОШИБКА ПЕЧАТИ, КОД 32"},
        {{110, PrintFault::NotResponding, ""}, "ПРИНТЕР НЕ ОТВЕЧАЕТ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::string message = DescribePrintFailure(c.outcome);
        EXPECT_EQ(c.shown, Cp866ToUtf8(message));
        // The limit is checked on the CP866 message, where one byte is one character. In UTF-8
        // each Cyrillic letter would count twice.
        EXPECT_LE(message.size(), PrintMessageLimit);
    }
}

// A long complaint goes on in a second line, broken at a blank, rather than cut short.
TEST(PrintFailure, ALongComplaintIsWrappedOverTwoLines) {
    const std::string words =
        "lp: Error - The printer or class does not exist and the scheduler cannot find it";
    // With no blank after the prefix there is nowhere to break, so the first line keeps only the
    // heading.
    const std::string endless = "lp: " + std::string(200, 'x');
    struct Case {
        std::string says;
        std::vector<std::string> lines; // UTF-8
    };
    // In the second case the first line has 69 characters, and "scheduler" would take it to 79, so
    // that word opens the next line.
    const Case cases[] = {
        {"lp: Error - No default destination.",
         {"ПРИНТЕР НЕ ГОТОВ: Error - No default destination., КОД 160"}},
        {words,
         {"ПРИНТЕР НЕ ГОТОВ: Error - The printer or class does not exist and the",
          "scheduler cannot find it, КОД 160"}},
        // One word too long for a line: it starts the second, cut there.
        {endless, {"ПРИНТЕР НЕ ГОТОВ:", std::string(60, 'x') + "..., КОД 160"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::vector<std::string> lines =
            DescribePrintFailureLines({160, PrintFault::SpoolerRefused, Utf8ToCp866(c.says)});
        // This must be an assertion that stops the test, since the loop indexes c.lines by the
        // number of lines returned.
        ASSERT_EQ(c.lines.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(c.lines[i], Cp866ToUtf8(lines[i]));
            EXPECT_LE(lines[i].size(), PrintMessageLimit);
        }
    }
}

} // namespace
