// The documents' parts: the report's model in blocks, the signs as printed, the whole-file write.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/cp866.h"
#include "documents/document_backend.h"
#include "documents/document_file.h"
#include "documents/profile_drawing.h"
#include "documents/report_document.h"
#include "platform/file_faults.h"
#include "tests/common/test_files.h"
#include "tests/support/base_fixture.h"

namespace {

using namespace base_fixture;

// The test texts are written in UTF-8 while the model holds CP866, so each line is converted
// before it goes in.
std::vector<std::string> Cp866Lines(const std::vector<std::string>& utf8) {
    std::vector<std::string> lines;
    for (const std::string& line : utf8)
        lines.push_back(Utf8ToCp866(line));
    return lines;
}

// The number is an index into the model's charts; a chart item carries no lines.
ReportItem Chart(int chart) {
    return {ReportItemKind::Chart, chart, {}};
}
// For headings and sections the chart number is a mere filler, and the text is in the lines.
ReportItem Lines(ReportItemKind kind, const std::vector<std::string>& utf8) {
    return {kind, 0, Cp866Lines(utf8)};
}

// A report's model as the writer makes it: a chart, the "00." text, the second plan, a
// keyed text and "А также:".
ReportModel Report() {
    ReportModel model;
    model.interpreted = true;
    model.charts = {
        {{}, {"h+.", "s-.", "e0.", "hy+.", "k-.", "p0.", "d+-.", "m0."}, false},
        {{}, {"h-.", "s-.", "e-.", "hy-.", "k-.", "p-.", "d-.", "m-."}, true},
    };
    // The order of the items is the order of the report. The prose is set three spaces deep and
    // the list items five, and the section ends with an empty line, which must not become a block.
    model.items = {
        Chart(0),
        Lines(ReportItemKind::Section,
              {
                  "   00   В первом плане нет выраженных реакций.",
                  "   Ни один фактор не получил трех и более выборов одного знака без",
                  "   оговорок и сомнений.",
                  "   Строка, доходящая почти до самого края и кончающаяся точкой в конце.",
                  "   продолжение.",
                  "   ВЕКТОРЫ",
                  "   Профиль читается по векторам:",
                  "     S   (h, s)  - сексуальный;",
                  "     P   (e, hy) - пароксизмальный;",
                  "     +    нравились: потребность принимается и",
                  "          ищет удовлетворения;",
                  "   Снова проза.",
                  "",
              }),
        Lines(ReportItemKind::Heading, {"  Второй план:"}),
        Chart(1),
        Lines(ReportItemKind::Section, {"   k-   Приспособление."}),
        Lines(ReportItemKind::Heading, {"   А также:"}),
        Lines(ReportItemKind::Section, {"   h+   Нежность."}),
    };
    return model;
}

// Builds the blocks of the whole model once and compares them in order, so that a paragraph
// wrongly split or joined shows first as a wrong count.
TEST(ReportBlocks, ChartsHeadingsAndParagraphsOfTheModel) {
    const std::vector<ReportBlock> blocks = ReportBlocks(Report());
    struct Expected {
        ReportPart part;
        int chart;
        std::string text;
        int indent = 0;
    };
    // A chart's eight signs are joined in pairs with two spaces between the pairs. Runs of spaces
    // inside a text shrink to one, as in "S (h, s) - сексуальный;". The list items stand five
    // spaces deep against the prose's three, hence the indent of 2. The heading "Второй план:",
    // which stands right before chart 1, has no block of its own, while "А также:" before a text
    // keeps one.
    const std::vector<Expected> expected = {
        {ReportPart::Chart, 0, "h+.s-.  e0.hy+.  k-.p0.  d+-.m0."},
        // A sentence ended where the next word would have fitted ends the paragraph.
        {ReportPart::Paragraph, 0, "00 В первом плане нет выраженных реакций."},
        // A short line without a full stop is joined to the next.
        {ReportPart::Paragraph, 0,
         "Ни один фактор не получил трех и более выборов одного знака без оговорок и сомнений."},
        // A full stop at the line's end, the next word too long for it: one paragraph.
        {ReportPart::Paragraph, 0,
         "Строка, доходящая почти до самого края и кончающаяся точкой в конце. продолжение."},
        // A short line without a stop before a sentence is a heading; a list's items are
        // paragraphs of their own, an item's deeper lines joined to it.
        {ReportPart::Heading, 0, "ВЕКТОРЫ"},
        {ReportPart::Paragraph, 0, "Профиль читается по векторам:"},
        {ReportPart::Paragraph, 0, "S (h, s) - сексуальный;", 2},
        {ReportPart::Paragraph, 0, "P (e, hy) - пароксизмальный;", 2},
        {ReportPart::Paragraph, 0, "+ нравились: потребность принимается и ищет удовлетворения;",
         2},
        {ReportPart::Paragraph, 0, "Снова проза."},
        {ReportPart::Chart, 1, "h-.s-.  e-.hy-.  k-.p-.  d-.m-."},
        {ReportPart::Paragraph, 0, "k- Приспособление."},
        {ReportPart::Heading, 0, "А также:"},
        {ReportPart::Paragraph, 0, "h+ Нежность."},
    };
    // Must stop the test on a mismatch, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(expected.size(), blocks.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].part, blocks[i].part) << i;
        EXPECT_EQ(expected[i].text, blocks[i].text) << i;
        EXPECT_EQ(expected[i].indent, blocks[i].indent) << i;
        // The chart number is compared for charts alone; in the other expected rows it is a filler
        // 0.
        if (expected[i].part == ReportPart::Chart) {
            EXPECT_EQ(expected[i].chart, blocks[i].chart) << i;
        }
    }
}

// With interpreted off and no charts or items the list must be empty, without even a blank
// paragraph.
TEST(ReportBlocks, AReportOfTheHeaderAloneHasNoBlocks) {
    ReportModel header = Report();
    header.interpreted = false;
    header.charts.clear();
    header.items.clear();
    EXPECT_TRUE(ReportBlocks(header).empty());
}

// Text drawn on the real canvas, noted with its page.
struct DrawnText {
    // Counted from 1, since the recorder's page starts at 0 and goes up as each page begins.
    int page = 0;
    double y = 0;
    TextStyle style;
    std::string text;
};
struct TextRecorder {
    // The canvas that does the drawing. It is a copy of the document's canvas and works on the
    // same backend, so the document must outlive the recorder.
    Canvas real;
    int page = 0;
    std::vector<DrawnText> texts;
};

// The operations get their backend as an untyped pointer; with RecordingOps it must be a
// TextRecorder, as the cast is not checked.
TextRecorder& RecorderOf(void* backend) {
    return *static_cast<TextRecorder*>(backend);
}

// Each operation passes its arguments on to the real canvas, and two do more: the start of a page
// counts it, and the text operation notes what is drawn. The entries are matched to CanvasOps by
// position, so their order must follow its members.
const CanvasOps RecordingOps = {
    [](void* r) {
        // Counted before the page is begun, so any text drawn on it is noted under the new number.
        ++RecorderOf(r).page;
        BeginPage(RecorderOf(r).real);
    },
    [](void* r) { EndPage(RecorderOf(r).real); },
    [](void* r, double x1, double y1, double x2, double y2, double w, const Colour& c) {
        DrawLine(RecorderOf(r).real, x1, y1, x2, y2, w, c);
    },
    [](void* r, std::span<const Box> boxes, const Colour& c) {
        FillBoxes(RecorderOf(r).real, boxes, c);
    },
    [](void* r, std::span<const Box> boxes, double w, const Colour& c) {
        OutlineBoxes(RecorderOf(r).real, boxes, w, c);
    },
    [](void* r, double x, double y, std::string_view utf8, const TextStyle& style, bool draw) {
        TextRecorder& recorder = RecorderOf(r);
        // A call with draw false puts no text on the page, so it is not noted; otherwise a title
        // measured on one page and drawn on the next would be counted twice.
        if (draw)
            recorder.texts.push_back({recorder.page, y, style, std::string(utf8)});
        // The real canvas's answer goes back to the caller, so the layout comes out as it would
        // without the recorder.
        return recorder.real.ops->text(recorder.real.backend, x, y, utf8, style, draw);
    },
};

// Sections of one to twelve lines under short titles: some title falls near a page's end.
ReportModel ManySections() {
    std::vector<std::string> lines;
    for (int section = 0; section < 40; ++section) {
        lines.push_back("   Раздел номер " + std::to_string(section + 1));
        // The remainder is taken before the 1 is added. As 5 and 12 share no factor, twelve
        // sections in a row have twelve different lengths: 1, 6, 11, 4, 9, 2 and so on.
        const int length = 1 + section * 5 % 12;
        // Every line but the last is long and has no full stop, and the last is short and ends
        // with one, so each section reads as a single paragraph under its title.
        for (int line = 0; line < length; ++line)
            lines.push_back(line + 1 < length
                                ? "   Строка текста раздела, которая тянется почти до края поля и"
                                : "   кончается точкой.");
    }
    ReportModel model;
    model.interpreted = true;
    model.subject.surname.Assign(Utf8ToCp866("ИВАНОВ А Н"));
    model.items = {Lines(ReportItemKind::Section, lines)};
    return model;
}

// Draws forty sections through the recorder, then looks at the last body text noted for each page:
// it may not be a section's title, which would be parted from its text.
TEST(ReportDocument, ATitleNeverEndsAPage) {
    Document document;
    OpenDocument(document, A4ShortPt, A4LongPt, DocumentFormat::Pdf);
    TextRecorder recorder = {document.canvas};
    // The same size as the real canvas but with the recording operations; the recorder is held by
    // address and must live until the drawing is done.
    Canvas canvas = {&RecordingOps, &recorder, document.canvas.widthPt, document.canvas.heightPt};
    ReportDocumentInput input;
    input.report = ManySections();
    DrawReportDocument(canvas, input);
    // Several pages are needed, or there would be too few page ends for a title to fall on.
    ASSERT_GT(recorder.page, 3);
    int titles = 0;
    for (int page = 1; page <= recorder.page; ++page) {
        // The last text above the footer (set small, in grey).
        const DrawnText* last = nullptr;
        // The texts are in the order they were drawn, so the last match of the page is the one
        // kept.
        for (const DrawnText& text : recorder.texts)
            if (text.page == page && text.style.sizePt > 8)
                last = &text;
        ASSERT_NE(nullptr, last) << page;
        // Bold weight tells a title from prose that might begin with the same word.
        EXPECT_FALSE(last->style.weight == TextWeight::Bold && last->text.starts_with("Раздел"))
            << "page " << page << " ends with " << last->text;
    }
    // Guards the check above: a title lost in the layout could not end a page either, so all forty
    // must have been drawn, once each.
    for (const DrawnText& text : recorder.texts)
        titles += text.text.starts_with("Раздел номер") ? 1 : 0;
    EXPECT_EQ(40, titles);
}

TEST(ShownSign, SymbolsAndMarksAsPrinted) {
    struct Case {
        int liked, disliked;
        std::string symbol, marks;
    };
    // Two or more choices on a side make it count: 2 and 3 give "±", while 1 and 1 give "0". The
    // marks follow the larger side: 4 gives one, 5 two, 6 three. Counts of 3 and 4, seven choices
    // in all, and a negative count give neither sign nor marks.
    const std::vector<Case> cases = {
        {0, 0, "0", ""},  {1, 1, "0", ""},    {3, 0, "+", ""},   {0, 2, "−", ""}, {2, 3, "±", ""},
        {4, 2, "±", "!"}, {6, 0, "+", "!!!"}, {1, 5, "−", "!!"}, {3, 4, "", ""},  {-1, 0, "", ""},
    };
    for (const Case& c : cases) {
        ShownSign sign = ShowSign(c.liked, c.disliked);
        EXPECT_EQ(c.symbol, sign.symbol) << c.liked << "/" << c.disliked;
        EXPECT_EQ(c.marks, sign.marks) << c.liked << "/" << c.disliked;
    }
}

// Makes the first write fail while an older document is in place, then repeats the write without a
// fault. The old content must survive the failure whole, and no temporary file may stay behind.
TEST(DocumentFile, AFullDiskLeavesTheOldDocument) {
    WriteFile("sheet.pdf", "old document");
    InjectFileFaultOn(FileOperation::Write, 1, IoResult(ENOSPC));
    EXPECT_EQ(IoResult(ENOSPC), WriteDocumentFile("sheet.pdf", std::string(100000, 'x')));
    EXPECT_EQ("old document", ReadFile("sheet.pdf"));
    EXPECT_TRUE(LeftoverTemporaryFiles().empty());

    EXPECT_EQ(IoOk, WriteDocumentFile("sheet.pdf", "new"));
    EXPECT_EQ("new", ReadFile("sheet.pdf"));
    // A folder under the document's name is refused with a code of its own.
    std::filesystem::create_directory("folder.pdf");
    EXPECT_EQ(IoNotRegularFile, WriteDocumentFile("folder.pdf", "new"));
}

// Upper and lower case count as the same, a dot in a folder's name is passed over, and the last
// ending decides, so "a.pdf.txt" is no PDF. A name without a dot has no format, even when it is
// "pdf".
TEST(DocumentFile, TheFormatComesFromTheNamesEnd) {
    DocumentFormat format = DocumentFormat::Pdf;
    EXPECT_TRUE(FormatOfName("a.PNG", format));
    EXPECT_EQ(DocumentFormat::Png, format);
    EXPECT_TRUE(FormatOfName("dir.x/b.svg", format));
    EXPECT_EQ(DocumentFormat::Svg, format);
    // PDF is tried after the others because format starts out as Pdf: here the value has to change
    // back from Svg.
    EXPECT_TRUE(FormatOfName("c.Pdf", format));
    EXPECT_EQ(DocumentFormat::Pdf, format);
    for (const char* name : {"pdf", "a.pdf.txt", "a.jpeg", ""})
        EXPECT_FALSE(FormatOfName(name, format)) << name;
}

} // namespace
