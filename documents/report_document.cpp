// The report document: the report's model in blocks, laid out on A4 pages with drawn profiles.
#include "documents/report_document.h"

#include <algorithm>

#include "common/cp866.h"
#include "documents/document_texts.h"
#include "documents/profile_drawing.h"
#include "method/profile.h"
#include "method/sheet_content.h"
#include "method/texts.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// One line of the model as the paragraphs are made of it: a note's or a section's line, or
// the place of a chart or of a heading.
struct Entry {
    ReportItemKind kind = ReportItemKind::Note;
    std::string_view line;
    int chart = 0;
};

std::vector<Entry> Entries(const ReportModel& report) {
    std::vector<Entry> entries;
    for (const ReportItem& item : report.items) {
        if (item.kind == ReportItemKind::Chart)
            entries.push_back({item.kind, {}, item.chart});
        for (const std::string& line : item.lines)
            entries.push_back({item.kind, line, 0});
    }
    return entries;
}

std::string_view FirstWord(std::string_view line) {
    line = Trimmed(line);
    return line.substr(0, line.find(' '));
}

std::size_t Indent(std::string_view line) {
    // For a blank line the search gives npos, and the minimum turns that into the line's length.
    return std::min(line.find_first_not_of(' '), line.size());
}

// The texts' prose is indented by three columns; lists go deeper, an item's further lines
// deeper still.
constexpr std::size_t ProseIndent = 3;
// A shorter line ending in a colon heads what follows.
constexpr std::size_t HeadingColumns = 60;

// The text comes trimmed, while columns is the length of the whole line with its indentation. A
// colon counts only up to 60 columns; on a longer line it is taken as running prose.
bool EndsSentence(std::string_view text, std::size_t columns) {
    if (text.empty())
        return false;
    return std::string_view(".!?").find(text.back()) != std::string_view::npos ||
           (text.back() == ':' && columns <= HeadingColumns);
}

constexpr std::size_t ShortColumns = 45;

// The text is CP866: bytes 0x80 to 0x9F are the Cyrillic capitals and 0xF0 is the capital Ё, which
// lies apart from them. Opening quotes are passed over first.
bool StartsWithCapital(std::string_view text) {
    while (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto first = uint8_t(text.front());
    return (first >= 'A' && first <= 'Z') || (first >= 0x80 && first <= 0x9F) || first == 0xF0;
}

// A short line without closing punctuation before a line that begins a sentence: a title of
// what follows, such as a vector's name and signs.
bool IsTitle(std::string_view line, std::string_view next) {
    std::string_view text = Trimmed(line);
    // The length includes the indentation. A blank next line has no capital, so a short line
    // before a gap stays a paragraph.
    if (text.empty() || line.size() > ShortColumns || !StartsWithCapital(Trimmed(next)))
        return false;
    // A dash after a space goes on to the next line; the minus of a sign (s-) ends a title.
    if (text.ends_with(" -"))
        return false;
    return std::string_view(".,;:!?").find(text.back()) == std::string_view::npos;
}

// The text bases break their lines before 76 columns by hand. A line ends its paragraph when
// the indentation changes the way a list does, or when it ends a sentence although the next
// line's first word would still have fitted on it.
bool EndsParagraph(std::string_view line, const Entry& following) {
    const std::string_view next = following.line;
    if (Trimmed(next).empty() || following.kind == ReportItemKind::Chart ||
        following.kind == ReportItemKind::Heading)
        return true;
    const std::size_t indent = Indent(line), nextIndent = Indent(next);
    const std::string_view text = Trimmed(line);
    if (nextIndent < indent)
        return true;
    if (nextIndent > indent)
        return indent <= ProseIndent;
    if (indent > ProseIndent)
        return !text.empty() &&
               std::string_view(".;:!?").find(text.back()) != std::string_view::npos;
    return EndsSentence(text, line.size()) &&
           line.size() + 1 + FirstWord(next).size() <= TextBaseColumns;
}

// Leading spaces vanish and inner runs shrink to one; a trailing space would stay, so callers pass
// trimmed text.
std::string CollapsedSpaces(std::string_view text) {
    std::string collapsed;
    for (char c : text)
        if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' '))
            collapsed += c;
    return collapsed;
}

} // namespace

std::vector<ReportBlock> ReportBlocks(const ReportModel& report) {
    const std::vector<Entry> entries = Entries(report);
    const auto at = [&](std::size_t i) { return i < entries.size() ? entries[i] : Entry{}; };
    std::vector<ReportBlock> blocks;
    ReportBlock paragraph;
    std::string joined;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.kind == ReportItemKind::Chart) {
            const ReportChart& chart = report.charts[std::size_t(entry.chart)];
            blocks.push_back(
                {ReportPart::Chart, Cp866ToUtf8(ProfileCodeLine(chart.codes)), entry.chart, {}});
            continue;
        }
        std::string_view line = entry.line;
        // The second plan's chart has a title of its own.
        if (entry.kind == ReportItemKind::Heading) {
            if (line != SecondPlanHeading)
                blocks.push_back({ReportPart::Heading, Cp866ToUtf8(Trimmed(line)), 0, {}});
            continue;
        }
        if (Trimmed(line).empty())
            continue;
        const Entry next = at(i + 1);
        if (joined.empty() && IsTitle(line, next.line)) {
            blocks.push_back(
                {ReportPart::Heading, Cp866ToUtf8(CollapsedSpaces(Trimmed(line))), 0, {}});
            continue;
        }
        if (joined.empty())
            paragraph.indent = int(Indent(line) > ProseIndent ? Indent(line) - ProseIndent : 0);
        if (!joined.empty())
            joined += ' ';
        joined += Trimmed(line);
        paragraph.lines.push_back(Cp866ToUtf8(Trimmed(line)));
        if (EndsParagraph(line, next) || IsTitle(next.line, at(i + 2).line)) {
            paragraph.text = Cp866ToUtf8(CollapsedSpaces(joined));
            blocks.push_back(std::move(paragraph));
            paragraph = ReportBlock{};
            joined.clear();
        }
    }
    return blocks;
}

namespace {

constexpr double SideMarginPt = 56;
constexpr double TopMarginPt = 48;
constexpr double BottomMarginPt = 56;
constexpr Colour Ink = {0.10, 0.10, 0.16};
constexpr Colour Grey = {0.40, 0.40, 0.45};
constexpr ChartGeometry ReportChartGeometry = {.pitchPt = 12, .squarePt = 10, .groupGapPt = 4};

const TextStyle BodyStyle = {.sizePt = 10.5, .colour = Ink};
const TextStyle HeadingStyle = {.sizePt = 11.5, .weight = TextWeight::Bold, .colour = Ink};
const TextStyle CaptionStyle = {.sizePt = 9, .colour = Grey};
// A heading's own height, with the space before it.
constexpr double HeadingHeight = 4 + 19;
// A list's items stand in by this much a column of the text base.
constexpr double IndentPt = 5;
constexpr Profile UnusedProfile = {};

// Where the layout stands: the page being drawn and the height used on it.
struct Pen {
    Canvas& canvas;
    const ReportDocumentInput& input;
    // The page number is 0 until the first NextPage; the total is 0 during the measuring pass.
    int page = 0, pages = 0;
    double y = 0;
};

double ContentWidth(const Canvas& canvas) {
    return canvas.widthPt - 2 * SideMarginPt;
}
double ContentBottom(const Canvas& canvas) {
    return canvas.heightPt - BottomMarginPt;
}

void DrawFooter(Pen& pen) {
    Canvas& canvas = pen.canvas;
    const double y = canvas.heightPt - BottomMarginPt + 18;
    TextStyle style = {.sizePt = 8, .colour = Grey};
    const BaseRecord& subject = pen.input.report.subject;
    DrawText(canvas, SideMarginPt, y,
             Cp866ToUtf8(subject.surname.View()) + ", " + ShownDate(subject.date.View()) + "     " +
                 std::string(PrintedOnLabel) + pen.input.printedOn,
             style);
    style.align = TextAlign::Right;
    DrawText(canvas, canvas.widthPt - SideMarginPt, y, PageNumberText(pen.page, pen.pages), style);
}

// Closes the current page with its footer before beginning another. On the first call there is
// none to close; the last page is closed by LayOutReport.
void NextPage(Pen& pen) {
    if (pen.page > 0) {
        DrawFooter(pen);
        EndPage(pen.canvas);
    }
    BeginPage(pen.canvas);
    ++pen.page;
    pen.y = TopMarginPt;
}

// A new page unless height still fits on this one.
void MakeRoom(Pen& pen, double height) {
    if (pen.y + height > ContentBottom(pen.canvas))
        NextPage(pen);
}

void DrawTitle(Pen& pen, std::string_view title) {
    Canvas& canvas = pen.canvas;
    DrawText(canvas, SideMarginPt, pen.y, title,
             {.sizePt = 20, .weight = TextWeight::Bold, .colour = Ink});
    pen.y += 27;
    std::string subtitle(ReportSubtitle);
    subtitle += ", ";
    subtitle += pen.input.report.professionMode ? ProfessionMethodText : PsychoanalysisMethodText;
    DrawText(canvas, SideMarginPt, pen.y, subtitle, {.sizePt = 11, .colour = Grey});
    pen.y += 20;
    DrawLine(canvas, SideMarginPt, pen.y, canvas.widthPt - SideMarginPt, pen.y, 0.7, Grey);
    pen.y += 12;
}

void DrawSubjectRow(Pen& pen, std::string_view caption, const std::string& value) {
    constexpr double ValueColumnPt = 165;
    DrawText(pen.canvas, SideMarginPt, pen.y + 1.5, caption, CaptionStyle);
    TextStyle style = BodyStyle;
    style.wrapPt = ContentWidth(pen.canvas) - ValueColumnPt;
    TextExtent extent = DrawText(pen.canvas, SideMarginPt + ValueColumnPt, pen.y,
                                 value.empty() ? std::string("—") : value, style);
    // A value that wraps pushes the next row down by its measured height; any row takes at least
    // 15 points.
    pen.y += std::max(extent.heightPt, 12.0) + 3;
}

void DrawSubject(Pen& pen) {
    const BaseRecord& subject = pen.input.report.subject;
    DrawSubjectRow(pen, DateCaption, Cp866ToUtf8(ShownDate(subject.date.View())));
    DrawSubjectRow(pen, SurnameCaption, Cp866ToUtf8(subject.surname.View()));
    DrawSubjectRow(pen, SexCaption, Cp866ToUtf8(std::string(1, char(subject.sex))));
    DrawSubjectRow(pen, AgeCaption, std::to_string(subject.age));
    DrawSubjectRow(pen, InfoCaption, Cp866ToUtf8(subject.info.View()));
    pen.y += 8;
}

double ChartBlockHeight() {
    return 20 + ProfileChartHeight(ReportChartGeometry, {.labels = true, .signs = &UnusedProfile}) +
           26;
}

void DrawChartBlock(Pen& pen, const ReportBlock& block) {
    const ReportChart& chart = pen.input.report.charts[std::size_t(block.chart)];
    const Profile& profile = chart.profile;
    const ChartParts parts = {.labels = true, .signs = &profile};
    MakeRoom(pen, ChartBlockHeight());
    Canvas& canvas = pen.canvas;
    DrawText(canvas, SideMarginPt, pen.y, chart.secondPlan ? SecondPlanTitle : MainProfileTitle,
             HeadingStyle);
    pen.y += 20;
    const double left = SideMarginPt + 12;
    const double height =
        DrawProfileChart(canvas, left, pen.y, profile, ReportChartGeometry, parts);
    TextStyle legend = CaptionStyle;
    legend.wrapPt = ContentWidth(canvas) - ChartWidth(ReportChartGeometry) - 40;
    DrawText(canvas, left + ChartWidth(ReportChartGeometry) + 28, pen.y + 30, ChartLegend, legend);
    pen.y += height + 2;
    DrawText(canvas, left, pen.y, block.text,
             {.sizePt = 10, .family = TextFamily::Mono, .colour = Ink});
    pen.y += 24;
}

void DrawParagraph(Pen& pen, const std::string& text, int indent) {
    TextStyle style = BodyStyle;
    style.wrapPt = ContentWidth(pen.canvas) - indent * IndentPt;
    // Measured with the same style and wrap width as it is drawn, so the reserved height is the
    // one used. The 5 points of spacing are not reserved, since they may fall into the bottom
    // margin.
    const double height = MeasureText(pen.canvas, text, style).heightPt;
    MakeRoom(pen, height);
    DrawText(pen.canvas, SideMarginPt + indent * IndentPt, pen.y, text, style);
    pen.y += height + 5;
}

// The height the start of a block takes: a whole paragraph when it fits a page (it is not
// broken), else its first line.
double OpeningHeight(Pen& pen, const ReportBlock& block) {
    switch (block.part) {
    case ReportPart::Chart:
        return ChartBlockHeight();
    case ReportPart::Heading:
        return HeadingHeight;
    case ReportPart::Paragraph:
        break;
    }
    TextStyle style = BodyStyle;
    style.wrapPt = ContentWidth(pen.canvas) - block.indent * IndentPt;
    const double height = MeasureText(pen.canvas, block.text, style).heightPt;
    if (height <= ContentBottom(pen.canvas) - TopMarginPt)
        return height;
    return block.lines.empty() ? height
                               : MeasureText(pen.canvas, block.lines.front(), style).heightPt;
}

void DrawBlock(Pen& pen, const ReportBlock& block, const ReportBlock* next) {
    switch (block.part) {
    case ReportPart::Chart:
        DrawChartBlock(pen, block);
        return;
    case ReportPart::Heading:
        // A heading never ends a page: what it heads begins under it.
        MakeRoom(pen, HeadingHeight + (next != nullptr ? OpeningHeight(pen, *next) : 0));
        pen.y += 4;
        DrawText(pen.canvas, SideMarginPt, pen.y, block.text, HeadingStyle);
        pen.y += 19;
        return;
    case ReportPart::Paragraph:
        break;
    }
    TextStyle style = BodyStyle;
    style.wrapPt = ContentWidth(pen.canvas);
    const double pageHeight = ContentBottom(pen.canvas) - TopMarginPt;
    if (MeasureText(pen.canvas, block.text, style).heightPt <= pageHeight) {
        DrawParagraph(pen, block.text, block.indent);
        return;
    }
    // Taller than a page: its lines as they were, so it can break anywhere.
    for (const std::string& line : block.lines)
        DrawParagraph(pen, line, block.indent);
}

// Lays the document out on canvas; gives the number of pages.
int LayOutReport(Canvas& canvas, const ReportDocumentInput& input, int pages) {
    const std::vector<ReportBlock> blocks = ReportBlocks(input.report);
    Pen pen = {canvas, input, 0, pages, 0};
    NextPage(pen);
    DrawTitle(pen, Cp866ToUtf8(Trimmed(ReportTitle)));
    DrawSubject(pen);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        DrawBlock(pen, blocks[i], i + 1 < blocks.size() ? &blocks[i + 1] : nullptr);
    DrawFooter(pen);
    EndPage(canvas);
    return pen.page;
}

} // namespace

// The footer prints the total number of pages, which is known only after a full layout. The first
// pass counts them on a measuring canvas, the second draws. Both must break pages alike, so
// nothing in the layout may let the total affect a height.
void DrawReportDocument(Canvas& canvas, const ReportDocumentInput& input) {
    Canvas measuring = MeasuringCanvas(canvas);
    const int pages = LayOutReport(measuring, input, 0);
    LayOutReport(canvas, input, pages);
}

std::string MakeReportDocument(const ReportDocumentInput& input, DocumentFormat format, int dpi,
                               std::string& bytes) {
    Document document;
    OpenDocument(document, A4ShortPt, A4LongPt, format);
    DrawReportDocument(document.canvas, input);
    return RenderDocument(document, format, dpi, AllPages, bytes);
}
