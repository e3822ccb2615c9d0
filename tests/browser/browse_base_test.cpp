// The browser on the headless screen: paging, the rows and windows, search, deletion, the
// information line, Enter, and failures of the file behind its back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "browser/browse_page.h"
#include "formats/choice_count_file.h"
#include "platform/file_faults.h"
#include "shell/exam_state.h"
#include "tests/browser/browser_screen.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using namespace browser_test;
namespace fs = std::filesystem;

using BrowseBaseTest = BrowserTest;

std::string Utf8OfCp(const std::string& cp866) {
    return Cp866ToUtf8(cp866);
}

// The list's page start and cursor as wait screen i showed them.
// Whether the text was on a screen that waited for a key, or in a message that waits a moment.
bool Told(const std::string& text) {
    for (const std::string& message : TimedMessages())
        if (message.find(text) != std::string::npos)
            return true;
    return SeenOnAnyScreen(text);
}

std::pair<int, int> StartAndCursorSeen(std::size_t screen) {
    HeadlessRecallScreen(screen);
    int start = FirstRowNumber() - 1;
    return {start, start + CursorRow() - 1};
}

struct Step {
    std::string key;
    int start;
    int cursor;
};

struct PagingCase {
    const char* name;
    int records;
    std::vector<Step> steps;
};

TEST_F(BrowseBaseTest, PagingAndTheCursor) {
    std::vector<Step> downToRow18;
    for (int i = 1; i <= 17; ++i)
        downToRow18.push_back({Down, 0, i});
    downToRow18.push_back({Down, 0, 17});
    downToRow18.push_back({Up, 0, 16});
    const PagingCase cases[] = {
        {"one record",
         1,
         {{Up, 0, 0}, {Down, 0, 0}, {PgUp, 0, 0}, {Home, 0, 0}, {End, 0, 0}, {PgDn, 0, 0}}},
        {"40 records, pages down to the last record",
         40,
         {{PgDn, 18, 18}, {PgDn, 36, 36}, {PgDn, 39, 39}, {Down, 39, 39}, {Home, 0, 0}}},
        {"40 records, End and back",
         40,
         {{End, 22, 22}, {Up, 22, 22}, {Down, 22, 23}, {PgUp, 5, 5}, {PgUp, 0, 0}}},
        {"40 records, PgUp from 5",
         40,
         {{Down, 0, 1}, {Down, 0, 2}, {Down, 0, 3}, {Down, 0, 4}, {Down, 0, 5}, {PgUp, 0, 0}}},
        {"40 records, Down stops on row 18", 40, downToRow18},
        {"40 records, Up stops on row 1", 40, {{PgDn, 18, 18}, {Up, 18, 18}, {Down, 18, 19}}},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        InstallHeadless();
        WriteFile(BaseFileName, Image(LiveRecords(c.records)));
        std::vector<std::string> keys;
        for (const Step& step : c.steps)
            keys.push_back(step.key);
        keys.push_back(Esc);
        Browse(keys);
        ASSERT_EQ(c.steps.size() + 1, HeadlessScreensSeen());
        EXPECT_EQ(std::make_pair(0, 0), StartAndCursorSeen(0));
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(std::make_pair(c.steps[i].start, c.steps[i].cursor),
                      StartAndCursorSeen(i + 1))
                << "after key " << i + 1;
        EXPECT_TRUE(std::find(HeadlessSoundLog().begin(), HeadlessSoundLog().end(), "tone 100") ==
                    HeadlessSoundLog().end());
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    }
}

TEST_F(BrowseBaseTest, ThePageOfTheLastRecordShowsItAloneWithBlankRowsBelow) {
    WriteFile(BaseFileName, Image(LiveRecords(40)));
    Browse({PgDn + PgDn + PgDn, Esc});
    HeadlessRecallScreen(1);
    EXPECT_EQ("40  ", ListRow(1).substr(0, 4));
    EXPECT_EQ(1, CursorRow());
    // Row 2 is partly under the record-information window, which ends at column 68.
    EXPECT_EQ(std::string(67, ' '), ScreenSlice(2, 68, 5));
    for (int x = 2; x <= 68; ++x)
        ASSERT_EQ(RowAttr, AttrAt(x, 5)) << x;
    for (int r = 3; r <= 18; ++r) {
        EXPECT_EQ(std::string(77, ' '), ListRow(r)) << r;
        for (int x = 2; x <= 78; ++x)
            ASSERT_EQ(RowAttr, AttrAt(x, 3 + r)) << x << "," << r;
    }
}

TEST_F(BrowseBaseTest, TheScreenColumnByColumnAndColourByColour) {
    std::vector<BaseRecord> records = LiveRecords(40);
    records[0].info.Assign("");
    BaseRecord& seventh = records[6];
    seventh.date.Assign("94/03/11");
    seventh.surname.Assign("ИВАНОВ А Н"_cp);
    seventh.age = 35;
    seventh.sex = 0x8C;
    seventh.counts.fill(0);
    WriteFile(BaseFileName, Image(records));
    Browse({Esc});
    HeadlessRecallScreen(0);

    // Row 7: number, date, surname, age, sex and the 32 counts in their columns.
    EXPECT_EQ("7   94/03/11   ИВАНОВ А Н           35   М " + std::string(32, '0') + "  ",
              ListRow(7));
    for (int x = 2; x <= 78; ++x)
        ASSERT_EQ(RowAttr, AttrAt(x, 10)) << x;
    EXPECT_EQ(0x1E, AttrAt(79, 10)); // the list's own background behind the row text
    // The cursor row, outside the record-information window.
    for (int x = 2; x <= 68; ++x)
        ASSERT_EQ(CursorAttr, AttrAt(x, 4)) << x;
    EXPECT_EQ(1, CursorRow());

    // Header window: title on the green frame, the column names on brown.
    EXPECT_EQ("  БАЗА ДАННЫХ ТЕСТА  Сонди  ", ScreenSlice(27, 54, 1));
    EXPECT_EQ(0x72, AttrAt(27, 1));
    EXPECT_EQ(0x27, AttrAt(1, 1));
    EXPECT_EQ(" N     Дата        Фамилия         Возp. Пол   Факторы" + std::string(24, ' '),
              ScreenSlice(2, 79, 2));
    EXPECT_EQ(0x6F, AttrAt(2, 2));
    // The list's frame lies over the header's bottom line and the key help's top line.
    EXPECT_EQ("╔", ScreenSlice(1, 1, 3));
    EXPECT_EQ(0x17, AttrAt(1, 3));
    EXPECT_EQ("╚", ScreenSlice(1, 1, 22));
    EXPECT_EQ(0x17, AttrAt(40, 22));

    // Key help with the number of records.
    EXPECT_EQ(" ↑↓,PgUp,PgDn,Home,End-выбоp записи   DEL-удаление   INS-поиск   ENTER-выбоp  ",
              ScreenSlice(2, 79, 23));
    EXPECT_EQ(" <ESC>-выход   1-изменение доп.инф.  F1-фоpмула       записей:40" +
                  std::string(14, ' '),
              ScreenSlice(2, 79, 24));
    EXPECT_EQ(0x3F, AttrAt(2, 23));
    EXPECT_EQ(0x3F, AttrAt(79, 24));
    EXPECT_EQ("╚", ScreenSlice(1, 1, 25));
    EXPECT_EQ(0x07, AttrAt(1, 25));

    // The empty information line: a window of height 3 at column 69, row 3.
    EXPECT_EQ("╔ доп.инф╗", ScreenSlice(69, 78, 3));
    EXPECT_EQ("║        ║", ScreenSlice(69, 78, 4));
    EXPECT_EQ("╚════════╝", ScreenSlice(69, 78, 5));
    EXPECT_EQ(0x07, AttrAt(69, 4));
    EXPECT_EQ(0x70, AttrAt(71, 3));
    EXPECT_EQ(0x1E, AttrAt(70, 4));
}

// Rows from record 10 000 on show four digits; the information window names the record whole.
TEST_F(BrowseBaseTest, TheInformationWindowGivesTheFullNumberOfFiveDigitRecords) {
    std::vector<BaseRecord> records = LiveRecords(10003);
    for (BaseRecord& record : records)
        record.info.Assign("");
    records[10002].info.Assign("abc");
    WriteFile(BaseFileName, Image(records));
    std::vector<std::string> keys = {End};
    for (int i = 0; i < 17; ++i)
        keys.push_back(Down);
    keys.push_back(Esc);
    Browse(keys);
    struct Case {
        std::size_t screen;
        const char* top;    // the window's first inner row
        const char* bottom; // its frame's bottom row
        int bottomRow;
    };
    const Case cases[] = {
        {1, "║        ║", "╚════════╝", 5},  // record 9986 after End
        {14, "║        ║", "╚════════╝", 5}, // record 9999, shown whole in its row
        {15, "║N 10000 ║", "╚════════╝", 6}, // record 10000, its row shows "0000"
        {18, "║N 10003 ║", "╚════════╝", 6}, // the last record, its line below the number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        HeadlessRecallScreen(c.screen);
        EXPECT_EQ(c.top, ScreenSlice(69, 78, 4));
        EXPECT_EQ(c.bottom, ScreenSlice(69, 78, c.bottomRow));
    }
    HeadlessRecallScreen(18);
    EXPECT_EQ("║abc     ║", ScreenSlice(69, 78, 5));
    EXPECT_EQ("0003", ScreenSlice(2, 5, 21)); // the list's last row
}

TEST_F(BrowseBaseTest, TheInformationWindowGrowsWithTheLine) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string long80 = (alphabet + alphabet + alphabet).substr(0, 80);
    struct Case {
        std::string info;
        int height;
    };
    const Case cases[] = {{"", 3},
                          {"1234567", 3},
                          {"12345678", 4},
                          {long80.substr(0, 72), 12},
                          {long80.substr(0, 78), 12},
                          {long80, 12}};
    std::vector<BaseRecord> records = LiveRecords(6);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        records[i].info.Assign(cases[i].info);
        keys.push_back(Down);
    }
    keys.back() = Esc;
    WriteFile(BaseFileName, Image(records));
    Browse(keys);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        HeadlessRecallScreen(i);
        const int bottom = 3 + cases[i].height - 1;
        EXPECT_EQ("╚════════╝", ScreenSlice(69, 78, bottom));
        EXPECT_NE("╚════════╝", ScreenSlice(69, 78, bottom - 1));
        // The line wraps at the window's 8 columns; a long one shows its first 78 characters.
        std::string shown;
        for (int row = 4; row < bottom; ++row)
            shown += ScreenSlice(70, 77, row);
        std::string expected = cases[i].info.substr(0, 78);
        expected.resize(std::size_t(cases[i].height - 2) * 8, ' ');
        EXPECT_EQ(expected, shown);
        EXPECT_EQ(int(i) + 1, CursorRow());
    }
    // A smaller window leaves the rows it no longer covers as the list drew them.
    HeadlessRecallScreen(1);
    EXPECT_EQ(Utf8OfCp(BrowseRowText(3, records[3])), ListRow(4));
    EXPECT_EQ(RowAttr, AttrAt(78, 7));
}

std::string Typed(std::string_view utf8) {
    return Utf8ToCp866(utf8) + "\r";
}

TEST_F(BrowseBaseTest, SearchGoesForwardAndMatchesTheWholeSurnameExactly) {
    const char* surnames[] = {"ИВАНОВ А Н", "ПЕТРОВ П П",  "ИВАНОВ А. Н.",
                              "иванов а н", "ИВАНОВ  А Н", "ИВАНОВ А Н ",
                              "ИВАНОВ А Н", "СИДОРОВ С С", "ИВАНОВ А Н"};
    std::vector<BaseRecord> records;
    for (const char* surname : surnames)
        records.push_back(SubjectRecord(surname));
    WriteFile(BaseFileName, Image(records));
    Browse({Ins, Typed("ИВАНОВ А Н"), Ins, Typed("ИВАНОВ А Н"), Ins, Typed("ИВАНОВ А Н"), Home, Ins,
            Typed("иванов а н"), Esc});
    // The search window, as the line reader waits.
    HeadlessRecallScreen(1);
    EXPECT_EQ("╔═════════════ поиск по фамилии ══════════════╗", ScreenSlice(30, 76, 10));
    EXPECT_EQ("║ ФАМИЛИЯ  <ИВАНОВ А Н>: " + std::string(21, ' ') + "║", ScreenSlice(30, 76, 11));
    EXPECT_EQ(0x67, AttrAt(30, 11));
    EXPECT_EQ(0x0F, AttrAt(31, 11));
    // Records 0, 2 to 5 are passed over; the next Ins finds the next examination.
    EXPECT_EQ(std::make_pair(6, 6), StartAndCursorSeen(2));
    EXPECT_EQ(std::make_pair(8, 8), StartAndCursorSeen(4));
    // From the last record there is nothing further: the cursor stays.
    ASSERT_EQ(1u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[0].find("НЕТ ТАКОЙ ФАМИЛИИ"));
    EXPECT_EQ(std::make_pair(8, 8), StartAndCursorSeen(6));
    EXPECT_EQ(std::make_pair(3, 3), StartAndCursorSeen(9));
}

TEST_F(BrowseBaseTest, SearchFromTheLastRecordNeverFinds) {
    WriteFile(BaseFileName, Image({SubjectRecord("ИВАНОВ А Н"), SubjectRecord("ИВАНОВ А Н")}));
    Browse({Down, Ins, Typed("ИВАНОВ А Н"), Esc});
    ASSERT_EQ(1u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[0].find("НЕТ ТАКОЙ ФАМИЛИИ"));
    EXPECT_EQ(std::make_pair(0, 1), StartAndCursorSeen(3));
}

// The file after deleting record n of records: the later ones down by one, and a free
// slot at the former last live index holding the rest of the record moved last.
std::string ImageAfterDeleting(std::vector<BaseRecord> records, int n, int live) {
    BaseRecord freed = records[std::size_t(live - 1)];
    records.erase(records.begin() + n);
    freed.date.Assign(FreeSlotMark);
    records.insert(records.begin() + live - 1, freed);
    return Image(records);
}

TEST_F(BrowseBaseTest, DeletingTheFirstOfTwoRecords) {
    const std::vector<BaseRecord> records = LiveRecords(2);
    WriteFile(BaseFileName, Image(records));
    Browse({Del, Enter, Esc});
    EXPECT_EQ(ImageAfterDeleting(records, 0, 2), ReadFile(BaseFileName));
    EXPECT_TRUE(SeenOnAnyScreen("НАЖМИТЕ  ENTER  ДЛЯ ПОДТВЕРЖДЕНИЯ УДАЛЕНИЯ"));
    // The cursor stands on the former record 1, now record 0; the help counts 1 record.
    HeadlessRecallScreen(2);
    EXPECT_EQ(Utf8OfCp(BrowseRowText(0, records[1]).substr(0, 67)), ScreenSlice(2, 68, 4));
    EXPECT_EQ(1, CursorRow());
    EXPECT_EQ(std::string(77, ' '), ListRow(3));
    EXPECT_NE(std::string::npos, ScreenRowText(24).find("записей:1 "));
}

TEST_F(BrowseBaseTest, AMissingFileIsCreatedEmptyAndAnnouncedOnce) {
    Browse({});
    EXPECT_EQ(0u, fs::file_size(BaseFileName));
    ASSERT_EQ(2u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[0].find("БАЗА ДАННЫХ СОЗДАНА"));
    EXPECT_NE(std::string::npos, TimedMessages()[1].find("   БАЗА ПУСТА   "));
    // Open already: only the empty base is told the second time.
    Browse({});
    ASSERT_EQ(3u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[2].find("   БАЗА ПУСТА   "));
}

TEST_F(BrowseBaseTest, DeletingTheOnlyRecordLeavesAnEmptyBase) {
    const std::vector<BaseRecord> records = LiveRecords(1);
    WriteFile(BaseFileName, Image(records));
    Browse({Del, Enter});
    EXPECT_EQ(ImageAfterDeleting(records, 0, 1), ReadFile(BaseFileName));
    ASSERT_EQ(1u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[0].find("   БАЗА ПУСТА   "));
    EXPECT_TRUE(ExamState.DatabaseOpen);
    // The next call says so again and returns without a key.
    Browse({});
    ASSERT_EQ(2u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[1].find("   БАЗА ПУСТА   "));
}

TEST_F(BrowseBaseTest, DeletingTheLastRecordMovesTheCursorToTheNewLast) {
    struct Case {
        const char* name;
        int records;
        std::string keys;
        std::pair<int, int> after; // page start and cursor
    };
    const Case cases[] = {
        {"on the same page", 3, Down + Down, {0, 1}},
        {"alone on its page", 19, PgDn, {17, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallHeadless();
        const std::vector<BaseRecord> records = LiveRecords(c.records);
        WriteFile(BaseFileName, Image(records));
        // Del on the new last record asks again, since it is live; Esc cancels.
        Browse({c.keys, Del, Enter, Del, Esc, Esc});
        EXPECT_EQ(c.after, StartAndCursorSeen(3));
        EXPECT_EQ(ImageAfterDeleting(records, c.records - 1, c.records), ReadFile(BaseFileName));
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    }
}

TEST_F(BrowseBaseTest, ADeletionNotConfirmedWithEnterChangesNothing) {
    const std::string image = Image(LiveRecords(3));
    WriteFile(BaseFileName, image);
    Browse({Del, Esc, Del, "x", Del, Down, Esc});
    EXPECT_EQ(image, ReadFile(BaseFileName));
    for (std::size_t screen : {1u, 3u, 5u}) {
        HeadlessRecallScreen(screen);
        EXPECT_NE(std::string::npos, ScreenRowText(12).find("НАЖМИТЕ  ENTER")) << screen;
    }
    EXPECT_EQ(std::make_pair(0, 0), StartAndCursorSeen(6));
}

TEST_F(BrowseBaseTest, TheInformationLineIsRewrittenInPlace) {
    std::vector<BaseRecord> records = LiveRecords(3);
    records[1].info.Assign(Utf8ToCp866("старая строка"));
    WriteFile(BaseFileName, Image(records));
    const std::string typed = Utf8ToCp866("новая строка ") + std::string(80, 'z');
    Browse({Down, "1", typed + "\r", "1", "\r", Esc});
    // Old line above, new line typed below, the row's window redrawn from the file.
    HeadlessRecallScreen(2);
    EXPECT_EQ("╔", ScreenSlice(1, 1, 8));
    EXPECT_NE(std::string::npos, ScreenRowText(8).find(" стаpая доп.инф "));
    EXPECT_EQ("старая строка", ScreenSlice(2, 14, 9));
    EXPECT_EQ(0x0E, AttrAt(2, 9));
    EXPECT_NE(std::string::npos, ScreenRowText(12).find(" новая доп.инф "));
    EXPECT_EQ(0x0F, AttrAt(2, 13));
    HeadlessRecallScreen(3);
    EXPECT_EQ("новая ст", ScreenSlice(70, 77, 4));
    EXPECT_EQ(2, CursorRow());
    HeadlessRecallScreen(4);
    EXPECT_EQ(Cp866ToUtf8(typed.substr(0, 78)), ScreenSlice(2, 79, 9));
    // An empty line empties the field.
    records[1].info.Assign("");
    EXPECT_EQ(Image(records), ReadFile(BaseFileName));
    HeadlessRecallScreen(5);
    EXPECT_EQ("╚════════╝", ScreenSlice(69, 78, 5));
}

TEST_F(BrowseBaseTest, KeysWithoutMeaningBeep) {
    WriteFile(BaseFileName, Image(LiveRecords(2)));
    Browse({"x", ExtendedKey(ScanCode::Left), "2", Esc});
    const auto& log = HeadlessSoundLog();
    EXPECT_EQ(3, std::count(log.begin(), log.end(), "tone 100"));
    EXPECT_EQ(std::make_pair(0, 0), StartAndCursorSeen(3));
}

// A text base with one section for every profile, so any report has a body.
void WriteTextBases() {
    WriteFile("tav1.txt", Utf8ToCp866("*00. h+. h-. s+. s-. e+. e-. hy+. hy-. k+. k-. p+. p-. "
                                      "d+. d-. m+. m-.\r\nТЕКСТ\r\n"));
}

class StoredExaminationTest : public BrowserTest {
  protected:
    std::vector<BaseRecord> records = LiveRecords(3);

    void SetUp() override {
        BrowserTest::SetUp();
        WriteTextBases();
        records[1].date.Assign("93/12/31");
        records[1].surname.Assign(Utf8ToCp866("СТАРЫЙ С С"));
        WriteFile(BaseFileName, Image(records));
        ExamState.RunDate.Assign("24/05/07");
    }
    // The results screen: Esc leaves the viewer, the store says it is stored, then return.
    static std::vector<std::string> ResultsScreenKeys() { return {Esc, Down + Enter, Up + Enter}; }
};

TEST_F(StoredExaminationTest, EnterRebuildsTheReportFromTheStoredCounts) {
    ExamState.SubjectEntered = true;
    std::vector<std::string> keys = {Down, Enter};
    for (const std::string& k : ResultsScreenKeys())
        keys.push_back(k);
    keys.push_back(Esc);
    Browse(keys);
    EXPECT_EQ(Bytes(records[1]), Bytes(ExamState.Current));
    const ChoiceCountBytes counts = EncodeChoiceCounts(records[1].counts);
    EXPECT_EQ(std::string(counts.begin(), counts.end()), ReadFile("tav.dat"));
    EXPECT_EQ(records[1].counts, ExamState.Counts);
    const std::string report = ReadFile("tav.RAB");
    EXPECT_EQ(0u,
              report.find(Utf8ToCp866("   Велартон\r\n\r\n Дата 93/12/31   Фамилия:СТАРЫЙ С С")));
    ASSERT_EQ(1u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[0].find(" УЖЕ ЗАПИСАНО "));
    EXPECT_FALSE(ExamState.ResultsUnsaved);
    EXPECT_FALSE(ExamState.SubjectEntered);
    EXPECT_EQ("24/05/07", ExamState.RunDate.View());
    EXPECT_EQ(Image(records), ReadFile(BaseFileName));
    // Back in the list on the same record.
    EXPECT_EQ(std::make_pair(0, 1), StartAndCursorSeen(HeadlessScreensSeen() - 1));
}

TEST_F(StoredExaminationTest, ADamagedRecordIsShownWithoutHarm) {
    records[0].counts = {};
    records[0].counts[0] = 32767;
    records[0].counts[1] = -32768;
    records[0].counts[2] = 7;
    records[0].counts[17] = -1;
    WriteFile(BaseFileName, Image(records));
    std::vector<std::string> keys = {Enter};
    for (const std::string& k : ResultsScreenKeys())
        keys.push_back(k);
    keys.push_back(Esc);
    Browse(keys);
    EXPECT_EQ(records[0].counts, ExamState.Counts);
    EXPECT_EQ(0u, ReadFile("tav.RAB").find(Utf8ToCp866("   Велартон")));
}

TEST_F(StoredExaminationTest, UnsavedResultsAreGivenUpOnlyAfterTheQuestion) {
    PrepareExamination();
    const BaseRecord pending = ExamState.Current;
    std::vector<std::string> keys = {Enter, Esc, Enter, " "};
    for (const std::string& k : ResultsScreenKeys())
        keys.push_back(k);
    keys.push_back(Esc);
    Browse(keys);
    HeadlessRecallScreen(1);
    EXPECT_NE(std::string::npos,
              ScreenRowText(12).find("ДАННЫЕ НЕ ЗАПИСАНЫ В БАЗУ!   <ESC> - ОТМЕНА ВВОДА"));
    HeadlessRecallScreen(2);
    EXPECT_EQ(std::string::npos, ScreenText().find("ДАННЫЕ НЕ ЗАПИСАНЫ")); // back in the list
    // The second Enter went on: record 0 is the current examination now.
    EXPECT_EQ(Bytes(records[0]), Bytes(ExamState.Current));
    EXPECT_NE(Bytes(pending), Bytes(ExamState.Current));
    EXPECT_FALSE(ExamState.ResultsUnsaved);
    EXPECT_FALSE(ExamState.SubjectEntered);
    EXPECT_TRUE(ExamState.ResultsReady);
}

TEST_F(StoredExaminationTest, EscAtTheQuestionKeepsThePendingResults) {
    PrepareExamination();
    const BaseRecord pending = ExamState.Current;
    const ChoiceCounts counts = ExamState.Counts;
    Browse({Enter, Esc, Esc});
    EXPECT_EQ(Bytes(pending), Bytes(ExamState.Current));
    EXPECT_EQ(counts, ExamState.Counts);
    EXPECT_TRUE(ExamState.ResultsUnsaved && ExamState.SubjectEntered && ExamState.ResultsReady);
    EXPECT_FALSE(fs::exists("tav.dat"));
    EXPECT_FALSE(fs::exists("tav.RAB"));
}

TEST_F(StoredExaminationTest, CountsThatCannotBeWrittenLeaveTheExaminationAsItWas) {
    PrepareExamination();
    const BaseRecord pending = ExamState.Current;
    fs::create_directory("tav.dat");
    Browse({Enter, " ", " ", Esc});
    EXPECT_TRUE(
        SeenOnAnyScreen("ОШИБКА ЗАПИСИ tav.dat, КОД " + std::to_string(IoCode(IoNotRegularFile))));
    EXPECT_EQ(Bytes(pending), Bytes(ExamState.Current));
    EXPECT_TRUE(ExamState.ResultsUnsaved && ExamState.SubjectEntered);
}

// Runs action once, just before batch k of the keys is typed: the file changes behind the
// browser's back.
void BeforeBatch(std::size_t k, void (*action)()) {
    static void (*pending)() = nullptr;
    static std::size_t at = 0;
    static void (*collect)(int) = nullptr;
    pending = action;
    at = k;
    collect = Machine.collectKeys;
    Machine.collectKeys = [](int waitMs) {
        if (pending && HeadlessScreensSeen() == at && waitMs != 0) {
            auto run = pending;
            pending = nullptr;
            run();
        }
        collect(waitMs);
    };
}

TEST_F(BrowseBaseTest, FailuresOfTheFileAreShownAndTheBrowserGoesOn) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::size_t cutBefore;
        const char* shown;
    };
    // 40 records on entry, then the file is cut to 30; the cursor on record 30 needs End
    // and eight times Down.
    const std::string toRecord30 = End + Down + Down + Down + Down + Down + Down + Down + Down;
    const Case cases[] = {
        {"a page", {PgDn, " ", Esc}, 0, "ОШИБКА ФАЙЛА tav.BAZ, КОД 100"},
        {"the search", {Ins, Typed("НИКТО Н Н"), " ", Esc}, 0, "ОШИБКА ФАЙЛА tav.BAZ, КОД 100"},
        // The actions on a row read the file again first: the row is gone, and said so.
        {"the information line",
         {toRecord30, "1", " ", Esc},
         1,
         "ЗАПИСЬ ИЗМЕНЕНА ДРУГОЙ ПРОГРАММОЙ"},
        {"F1", {toRecord30, F1, " ", Esc}, 1, "ЗАПИСЬ ИЗМЕНЕНА ДРУГОЙ ПРОГРАММОЙ"},
        {"Enter", {toRecord30, Enter, " ", Esc}, 1, "ЗАПИСЬ ИЗМЕНЕНА ДРУГОЙ ПРОГРАММОЙ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallHeadless();
        const std::string image = Image(LiveRecords(40));
        WriteFile(BaseFileName, image);
        BeforeBatch(c.cutBefore, [] { fs::resize_file(BaseFileName, 30 * BaseRecordSize); });
        WatchTimedMessages();
        Browse(c.keys);
        EXPECT_TRUE(Told(c.shown));
        EXPECT_EQ(image.substr(0, 30 * BaseRecordSize), ReadFile(BaseFileName));
        EXPECT_FALSE(fs::exists("tav.dat"));
        EXPECT_FALSE(fs::exists("tav.frm"));
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    }
}

// Five records, the first of another subject.
std::vector<BaseRecord> OtherRecords() {
    std::vector<BaseRecord> other = LiveRecords(5);
    other[0].surname.Assign("ДРУГОЙ Д Д"_cp);
    return other;
}

// Another program changes the file while the browser shows it: a deletion acts on the file
// as it is now, and only on the record the examiner saw.
TEST_F(BrowseBaseTest, ADeletionActsOnTheFileAsItStandsAndOnlyOnTheRecordShown) {
    const std::vector<BaseRecord> records = LiveRecords(40);
    std::vector<BaseRecord> shorter(records.begin(), records.begin() + 30);
    WriteFile(BaseFileName, Image(records));
    BeforeBatch(0, [] { fs::resize_file(BaseFileName, 30 * BaseRecordSize); });
    Browse({Del, Enter, Esc});
    EXPECT_EQ(ImageAfterDeleting(shorter, 0, 30), ReadFile(BaseFileName));
    HeadlessRecallScreen(HeadlessScreensSeen() - 1);
    EXPECT_NE(std::string::npos, ScreenRowText(24).find("записей:29 "));
    EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));

#ifndef _WIN32
    // Record 0 is another one by now: nothing is deleted, the examiner is told, and the
    // list shows the file as it is. (Windows renames over no file that is open.)
    InstallHeadless();
    WriteFile(BaseFileName, Image(records));
    BeforeBatch(0, [] {
        WriteFile("replacement", Image(OtherRecords()));
        fs::rename("replacement", BaseFileName);
    });
    WatchTimedMessages();
    Browse({Del, Enter, Esc});
    EXPECT_EQ(Image(OtherRecords()), ReadFile(BaseFileName));
    ASSERT_EQ(1u, TimedMessages().size());
    EXPECT_NE(std::string::npos, TimedMessages()[0].find("ЗАПИСЬ ИЗМЕНЕНА ДРУГОЙ ПРОГРАММОЙ"));
    HeadlessRecallScreen(HeadlessScreensSeen() - 1);
    EXPECT_NE(std::string::npos, ListRow(1).find("ДРУГОЙ Д Д"));
    EXPECT_NE(std::string::npos, ScreenRowText(24).find("записей:5 "));
#endif
}

// A deletion whose step fails, aimed at the step whatever its place among the file
// operations: before the rename nothing changes and the examiner hears the code; after it
// (the file taken again) the examiner hears that the record is deleted, and the list is
// read again, so that no key acts on a row gone.
TEST_F(BrowseBaseTest, ADeletionWhoseStepFailsSaysWhatBecameOfTheRecord) {
    if (!FileFaultSeamBuilt())
        GTEST_SKIP() << "this build has no fault seam";
    static FileFaultAim aim;
    struct Case {
        const char* step;
        FileFaultAim aim;
        bool deleted;
        const char* shown;
    };
    const Case cases[] = {
        // A lock that fails is the lock file's failure, and named so.
        {"the lock", AtLock(), false, "ОШИБКА ФАЙЛА tav.BAZ.lock: КОД 5"},
        {"the check of the name", AtNameCheck(BaseFileName), false, "ОШИБКА ФАЙЛА tav.BAZ, КОД 5"},
        {"the new file", AtNewFile(), false, "ОШИБКА ФАЙЛА tav.BAZ, КОД 5"},
        {"the rename", AtRename(), false, "ОШИБКА ФАЙЛА tav.BAZ, КОД 5"},
        {"the reopen", AtReopen(BaseFileName), true, "УДАЛЕНО, НО ОШИБКА ФАЙЛА tav.BAZ, КОД 5"},
    };
    const std::vector<BaseRecord> records = LiveRecords(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        InstallHeadless();
        WriteFile(BaseFileName, Image(records));
        aim = c.aim;
        // Armed once the examiner is asked to confirm, so that only the deletion meets it.
        BeforeBatch(1, [] { InjectFileFaultAt(aim, IoResult{EIO}); });
        Browse({Del, Enter, " ", Esc});
        EXPECT_TRUE(FileFaultTaken()) << "the deletion never came to " << c.step;
        InjectFileFault(0, IoOk);
        EXPECT_TRUE(SeenOnAnyScreen(c.shown)) << c.shown;
        HeadlessRecallScreen(HeadlessScreensSeen() - 1);
        if (c.deleted) {
            EXPECT_EQ(ImageAfterDeleting(records, 0, 3), ReadFile(BaseFileName));
            EXPECT_EQ(Utf8OfCp(BrowseRowText(0, records[1]).substr(0, 67)), ScreenSlice(2, 68, 4));
            EXPECT_NE(std::string::npos, ScreenRowText(24).find("записей:2 "));
        } else {
            EXPECT_EQ(Image(records), ReadFile(BaseFileName))
                << "the deletion went on past a failed step: " << c.step;
            EXPECT_NE(std::string::npos, ScreenRowText(24).find("записей:3 "));
        }
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    }
}

#ifndef _WIN32
// Another program that holds the base's lock, in a process of its own: it takes the lock,
// says so, and holds it until let go.
struct LockHolder {
    pid_t pid = -1;
    int release = -1;
};

// The holder once it holds the lock; pid -1 when it could not be started or take the lock.
LockHolder HoldTheLockElsewhere() {
    int ready[2], release[2];
    if (pipe(ready) != 0)
        return {};
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(release[1]);
        BaseLock lock;
        const char said = LockBase(lock, BaseFileName, FileLockKind::Exclusive) == IoOk ? 'l' : 'x';
        char ignored = 0;
        if (write(ready[1], &said, 1) == 1) [[maybe_unused]]
            auto got = read(release[0], &ignored, 1);
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char said = 0;
    const bool held = pid > 0 && read(ready[0], &said, 1) == 1 && said == 'l';
    close(ready[0]);
    LockHolder holder{pid, release[1]};
    if (!held) {
        close(holder.release);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        return {};
    }
    return holder;
}

void LetTheLockGo(LockHolder& holder) {
    if (holder.pid <= 0)
        return;
    close(holder.release);
    waitpid(holder.pid, nullptr, 0);
    holder = {};
}

LockHolder holder;
int busyWaits = 0;
void (*plainSleep)(int) = nullptr;

// Counts the steps of the wait for the base, the busy notice on the screen at each.
void CountBusyWaits(int ms) {
    if (ms == 100 && ScreenText().find("БАЗА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ, ЖДУ") != std::string::npos)
        ++busyWaits;
    plainSleep(ms);
}
#endif

// Another program holds the lock all through a deletion: the browser waits with its notice
// for five seconds, gives up with its message and changes nothing; once the lock is let
// go, the list reads the file again and still shows every record.
TEST_F(BrowseBaseTest, ADeletionWaitsForAnotherProgramsLockAndGivesUpWithNothingChanged) {
#ifdef _WIN32
    GTEST_SKIP() << "the other program is a forked process";
#else
    const std::vector<BaseRecord> records = LiveRecords(3);
    WriteFile(BaseFileName, Image(records));
    holder = HoldTheLockElsewhere();
    ASSERT_GT(holder.pid, 0) << "no other process could hold the lock";
    busyWaits = 0;
    plainSleep = Machine.sleep;
    Machine.sleep = CountBusyWaits;
    // Let go while the browser shows the deletion's failure.
    BeforeBatch(2, [] { LetTheLockGo(holder); });
    Browse({Del, Enter, " ", Esc});
    Machine.sleep = plainSleep;
    LetTheLockGo(holder);
    EXPECT_EQ(Image(records), ReadFile(BaseFileName)) << "the deletion did not wait for the lock";
    EXPECT_EQ(50, busyWaits) << "five seconds of the notice";
    EXPECT_TRUE(SeenOnAnyScreen("БАЗА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ: НИЧЕГО НЕ ИЗМЕНЕНО"));
    HeadlessRecallScreen(HeadlessScreensSeen() - 1);
    EXPECT_NE(std::string::npos, ScreenRowText(24).find("записей:3 "));
#endif
}

TEST_F(BrowseBaseTest, MovingWithinThePageReadsNothing) {
    WriteFile(BaseFileName, Image(LiveRecords(20)));
    // The file is gone to its last byte, unknown to the browser: only a read would notice.
    BeforeBatch(0, [] { fs::resize_file(BaseFileName, 0); });
    Browse({Down, Down, Up, "x", Esc});
    EXPECT_FALSE(SeenOnAnyScreen("ОШИБКА"));
    EXPECT_EQ(std::make_pair(0, 1), StartAndCursorSeen(4));
    HeadlessRecallScreen(4);
    EXPECT_EQ("18  ", ListRow(18).substr(0, 4));
}

} // namespace

namespace {

// Another program's change of the database, made while the browser shows the list: the
// first record deleted, or its information line edited.
std::string ChangedElsewhere(std::vector<BaseRecord> records, bool deleted) {
    if (deleted)
        return ImageAfterDeleting(records, 0, int(records.size()));
    records[0].info.Assign("чужая правка"_cp);
    return Image(records);
}

} // namespace

TEST_F(BrowseBaseTest, ARowAnotherProgramChangedIsSaidSoBeforeAnyActionAndTheListIsReadAgain) {
    struct Case {
        const char* name;
        std::string key;
        bool deleted;
        const char* untouched; // the file the action would have written
    };
    const Case cases[] = {
        {"Enter on a deleted row", Enter, true, "tav.dat"},
        {"Enter on an edited row", Enter, false, "tav.dat"},
        {"F1 on a deleted row", F1, true, "tav.frm"},
        {"the information line of an edited row", "1", false, "tav.BAZ.new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallHeadless();
        const std::vector<BaseRecord> records = LiveRecords(3);
        WriteFile(BaseFileName, Image(records));
        static std::string changed;
        changed = ChangedElsewhere(records, c.deleted);
        BeforeBatch(0, [] { WriteFile(BaseFileName, changed); });
        WatchTimedMessages();
        Browse({c.key, Esc});
        EXPECT_TRUE(Told("ЗАПИСЬ ИЗМЕНЕНА ДРУГОЙ ПРОГРАММОЙ: НИЧЕГО НЕ СДЕЛАНО"));
        EXPECT_FALSE(SeenOnAnyScreen("Дата 99999999"));
        EXPECT_FALSE(fs::exists(c.untouched));
        EXPECT_EQ(changed, ReadFile(BaseFileName));
        // The last list drawn is the file's: the row that followed, or the edited one.
        HeadlessRecallScreen(HeadlessScreensSeen() - 1);
        std::vector<BaseRecord> now = records;
        now[0].info.Assign("чужая правка"_cp);
        const BaseRecord& first = c.deleted ? records[1] : now[0];
        EXPECT_EQ(Utf8OfCp(BrowseRowText(0, first).substr(0, 67)), ScreenSlice(2, 68, 4));
        EXPECT_NE(std::string::npos,
                  ScreenRowText(24).find(c.deleted ? "записей:2 " : "записей:3 "));
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    }
}

namespace {

BaseLock otherProgram;

TEST_F(BrowseBaseTest, AfterABusyGiveUpEnterLeavesTheExaminerInTheList) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    };
    // The Enter after each busy message closes it; Esc then is the list's.
    const Case cases[] = {
        {"Enter on a row", {Enter, Enter, Esc}},
        {"a deletion", {Del, Enter, Enter, Esc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallHeadless();
        const std::vector<BaseRecord> records = LiveRecords(3);
        WriteFile(BaseFileName, Image(records));
        // Another program takes the database while the list is shown, and keeps it.
        BeforeBatch(0, [] {
            ASSERT_EQ(IoOk, LockBase(otherProgram, BaseFileName, FileLockKind::Exclusive));
        });
        Browse(c.keys);
        UnlockBase(otherProgram);
        EXPECT_TRUE(SeenOnAnyScreen("БАЗА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ"));
        EXPECT_TRUE(HeadlessScriptExhausted()) << "every key went where it was meant";
        EXPECT_FALSE(fs::exists("tav.dat")) << "nothing acted on while the file was held";
        EXPECT_EQ(Image(records), ReadFile(BaseFileName));
        HeadlessRecallScreen(HeadlessScreensSeen() - 1);
        EXPECT_EQ(Utf8OfCp(BrowseRowText(0, records[0]).substr(0, 67)), ScreenSlice(2, 68, 4));
        EXPECT_NE(std::string::npos, ScreenRowText(24).find("записей:3 "));
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    }
}

} // namespace
