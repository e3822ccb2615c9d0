// The report as the shell builds it: "tav.dat" read, "tav.RAB" written, every failure told.
#pragma once

#include <string>
#include <string_view>

#include "common/base_record.h"
#include "common/choice_counts.h"
#include "common/factor_totals.h"
#include "common/io_result.h"

// The shell's report: reads "tav.dat", writes "tav.RAB" for subject by the method
// (professionMode) and the second-plan flag given. True when the report was written and may
// be shown: counts then holds what "tav.dat" gave, for the caller to make the working ones.
// False when a file failed: the examiner has been told, counts is untouched and the old
// "tav.RAB" stays.
bool BuildReport(const BaseRecord& subject, bool professionMode, bool secondPlan,
                 ChoiceCounts& counts);
// The same report of kept, the counts this shell wrote or loaded: a "tav.dat" that another
// program changed meanwhile is said so and written again from them first, never reported on
// silently.
bool BuildReportOfKept(const BaseRecord& subject, bool professionMode, bool secondPlan,
                       const ChoiceCounts& kept, ChoiceCounts& counts);

// How a failing text base is told: a missing file raises the alarm with the one text of
// both bases; any other failure names the file and gives the code.
struct TextBaseFailure {
    bool alarm = false;
    std::string text;
};
TextBaseFailure DescribeTextBaseFailure(std::string_view baseName, IoResult code);

// Shows one message per flagged factor, whose counts break the totals rule.
void TellWrongTotals(const FactorFlags& wrong);
