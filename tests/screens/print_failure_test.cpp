// The words a failed print is shown with, on each system's faults.
#include <gtest/gtest.h>

#include <string>

#include "common/cp866.h"
#include "screens/print_failure.h"

namespace {

TEST(PrintFailure, EveryFaultIsNamedAndKeepsItsCode) {
    const std::string longComplaint = "lp: Error - " + std::string(100, 'x');
    struct Case {
        PrintOutcome outcome;
        std::string shown; // UTF-8
    };
    const Case cases[] = {
        {{2, PrintFault::NoSpooler, ""}, "НЕТ ПРОГРАММЫ ПЕЧАТИ lp (ПАКЕТ cups-client), КОД 2"},
        {{160, PrintFault::SpoolerRefused, "lp: Error - No default destination."},
         "ПРИНТЕР НЕ ГОТОВ: Error - No default destination., КОД 160"},
        {{160, PrintFault::SpoolerRefused, ""}, "ПРИНТЕР НЕ ГОТОВ, КОД 160"},
        {{160, PrintFault::SpoolerRefused, longComplaint},
         "ПРИНТЕР НЕ ГОТОВ: Error - " + std::string(34, 'x') + "..., КОД 160"},
        {{2, PrintFault::NoDefaultPrinter, ""}, "НЕТ ПРИНТЕРА ПО УМОЛЧАНИЮ, КОД 2"},
        {{32, PrintFault::Other, ""}, "ОШИБКА ПЕЧАТИ, КОД 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::string message = DescribePrintFailure(c.outcome);
        EXPECT_EQ(c.shown, Cp866ToUtf8(message));
        EXPECT_LE(message.size(), PrintMessageLimit);
    }
}

} // namespace
