// The subcommands of tavtool: each writes its result to out and its messages to err and
// gives the program's exit code.
#pragma once

#include <string>
#include <vector>

#include "common/record_rules.h"
#include "tavtool/output.h"
#include "tavtool/table_text.h"

// Every live record as a row of the table, with a header row; ExitFindings when the file
// holds records beyond the last an index can name (they are not exported).
int ExportBase(const std::string& basePath, const TableOptions& format, Output& out, Output& err);
inline int ExportBase(const std::string& basePath, TableFormat format, Output& out, Output& err) {
    return ExportBase(basePath, TableOptionsOf(format), out, err);
}

// How import reads its table: the form, the CSV separator (0: from the header), code page
// 1251 rather than UTF-8, rows that fail skipped, apostrophes before formula-like texts kept.
struct ImportOptions {
    TableFormat format = TableFormat::Csv;
    char separator = 0;
    bool cp1251 = false;
    bool skipInvalid = false;
    bool raw = false;
};
// Appends the rows of a table exported earlier (or made alike) behind the last live record.
int ImportTable(const std::string& tablePath, const std::string& basePath,
                const ImportOptions& options, Output& out, Output& err);
inline int ImportTable(const std::string& tablePath, const std::string& basePath,
                       TableFormat format, bool skipInvalid, Output& out, Output& err) {
    return ImportTable(tablePath, basePath, ImportOptions{format, 0, false, skipInvalid, false},
                       out, err);
}

// One subject's examinations, their signs and the formula over them.
int ShowSeries(const std::string& surname, const std::string& basePath, Output& out, Output& err);

// The series analysis of one subject: the last that many examinations by date (0: all),
// as 80-column text or as JSON. ExitFindings when records were left out or none remain.
struct SeriesRequest {
    std::string surname, basePath;
    int last = 0;
    bool json = false;
};
int ShowSeriesAnalysis(const SeriesRequest& request, Output& out, Output& err);

// The soundness of the file: one line per finding, then a summary.
int CheckBase(const std::string& basePath, Output& out, Output& err);

// Which live records the statistics take: sex 0 for both (else the CP866 byte), an age range.
struct StatsFilter {
    int sex = 0;
    int minAge = 0;
    int maxAge = HighestStoredAge;
};
// How often each sign occurs for each factor, in the main round and the second plan.
int ShowStats(const std::string& basePath, const StatsFilter& filter, Output& out, Output& err);

struct ReportRequest {
    std::string countsPath;
    bool profession = true;
    bool secondPlan = false;
    bool cp866 = false;
    // The header's subject, in UTF-8; the date defaults to today.
    std::string date, surname, sex, info;
    int age = 0;
    // The drawn document, written to outputPath.
    bool pdf = false;
    std::string outputPath = {};
};
// The report for a choice-count file, by the report writer, on out.
int PrintReport(const ReportRequest& request, Output& out, Output& err);

// What to fix in text bases (tav1.txt and tav.txt when none is named): one line per
// finding, then a summary per base. method is "profession", "psychoanalysis", or empty to
// take it from the file's name.
int CheckTexts(const std::vector<std::string>& paths, const std::string& method, Output& out,
               Output& err);
