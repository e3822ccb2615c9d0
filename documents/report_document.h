// The report of one examination as a document: the report's model laid out, its texts set in
// paragraphs, its profiles drawn as on the sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "documents/document_backend.h"
#include "method/report.h"

// What the report's model holds after its header, as the document lays it out.
enum class ReportPart { Chart, Heading, Paragraph };
struct ReportBlock {
    ReportPart part = ReportPart::Paragraph;
    // UTF-8: a heading's or a paragraph's text, a chart's line of codes.
    std::string text;
    // A chart: its index in the model's charts. A paragraph: its source lines, for one too
    // tall for a page.
    int chart = 0;
    std::vector<std::string> lines;
    // A paragraph's first line stands in by this many columns beyond the prose.
    int indent = 0;
};

// The text bases' lines are broken at this column.
inline constexpr std::size_t TextBaseColumns = 76;

// The blocks of a report's model: its charts, its "А также:" heading, and its notes' and
// sections' lines in paragraphs. A line ends its paragraph when an empty line follows,
// when the indentation changes as a list's does, or when it ends a sentence and the next
// line's first word would have fitted on it. A short line of a text without closing
// punctuation before a sentence is a heading.
std::vector<ReportBlock> ReportBlocks(const ReportModel& report);

struct ReportDocumentInput {
    // The model the report's text is written from, for the same subject, counts, method and
    // second-plan choice.
    ReportModel report;
    std::string printedOn;
};

// Draws the pages on an A4 portrait canvas.
void DrawReportDocument(Canvas& canvas, const ReportDocumentInput& input);
// Empty when it worked, else what failed. A backend is installed and has its fonts.
std::string MakeReportDocument(const ReportDocumentInput& input, DocumentFormat format, int dpi,
                               std::string& bytes);
