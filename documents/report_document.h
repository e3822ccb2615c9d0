// The report of one examination as a document: the writer's text set in paragraphs, the
// profiles drawn as on the sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/base_record.h"
#include "documents/document_backend.h"

// What the report writer's text holds after its five header lines.
enum class ReportPart { Chart, Heading, Paragraph };
struct ReportBlock {
    ReportPart part = ReportPart::Paragraph;
    // UTF-8: a heading's or a paragraph's text, a chart's line of codes.
    std::string text;
    // A chart: 0 the main profile, 1 the second plan. A paragraph: its source lines, for one
    // too tall for a page.
    int chart = 0;
    std::vector<std::string> lines;
    // A paragraph's first line stands in by this many columns beyond the prose.
    int indent = 0;
};

// The text bases' lines are broken at this column.
inline constexpr std::size_t TextBaseColumns = 76;

// The blocks of a report (CP866, lines ended by CR LF). A line ends its paragraph when an
// empty line follows, when the indentation changes as a list's does, or when it ends a
// sentence and the next line's first word would have fitted on it. A short line without
// closing punctuation before a sentence is a heading.
std::vector<ReportBlock> ReportBlocks(std::string_view report);

struct ReportDocumentInput {
    BaseRecord subject;
    ChoiceCounts counts = {};
    bool profession = true;
    // The writer's text for the same subject, counts, method and second-plan choice.
    std::string report;
    std::string printedOn;
};

// Draws the pages on an A4 portrait canvas.
void DrawReportDocument(Canvas& canvas, const ReportDocumentInput& input);
// Empty when it worked, else what failed. A backend is installed and has its fonts.
std::string MakeReportDocument(const ReportDocumentInput& input, DocumentFormat format, int dpi,
                               std::string& bytes);
