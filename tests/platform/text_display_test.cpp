// The text screen over a text backend: only changed cells painted, the cursor kept on the
// screen, and a display too small for 80x25 showing the notice and taking only Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/size_notice.h"
#include "platform/text_display.h"

namespace {

struct Paint {
    int column, row, count;
    bool operator==(const Paint&) const = default;
};

// A display that records what it is asked to do.
struct {
    int columns = 80, rows = 25;
    std::vector<Paint> paints;
    int cursorColumn = -1, cursorRow = -1;
    std::vector<std::vector<std::wstring>> notices;
    int restores = 0;
    int questionsAsked = 0;
    bool asksFirst = false;
} fake;

void Measure(int& columns, int& rows) {
    columns = fake.columns;
    rows = fake.rows;
}
void PaintCells(int column, int row, const Cell*, int count) {
    fake.paints.push_back({column, row, count});
}
void Show(int column, int row) {
    fake.cursorColumn = column;
    fake.cursorRow = row;
}
void ShowNotice(const std::vector<std::wstring>& rows) {
    fake.notices.push_back(rows);
}
void Restore() {
    ++fake.restores;
}
bool AsksFirst() {
    return fake.asksFirst;
}
void Leave() {
    ++fake.questionsAsked;
}

class TextDisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        InstallHeadless();
        fake = {};
        ExitRequest = {.asksFirst = AsksFirst, .leave = Leave};
    }
    void TearDown() override {
        Attach(80, 25);
        ExitRequest = {};
    }
    static void Attach(int columns, int rows) {
        fake.columns = columns;
        fake.rows = rows;
        AttachTextDisplay({.measure = Measure,
                           .paint = PaintCells,
                           .show = Show,
                           .showNotice = ShowNotice,
                           .restore = Restore});
    }
};

TEST_F(TextDisplayTest, OnlyChangedCellsArePaintedAndTheCursorStaysOnTheScreen) {
    Attach(100, 40);
    PresentTextScreen();
    ASSERT_EQ(fake.paints.size(), size_t(ScreenRows)); // everything, a row at a time
    EXPECT_EQ(fake.paints.back(), (Paint{0, ScreenRows - 1, ScreenColumns}));

    fake.paints.clear();
    CellAt(10, 3).ch = 'x';
    CellAt(11, 3).attr = 0x1F;
    CellAt(79, 24).ch = 'y';
    // The cursor just past the window's last column is shown in the last one.
    SetTextWindow(1, 1, 80, 25);
    TextWindow.cursorColumn = 81;
    TextWindow.cursorRow = 25;
    PresentTextScreen();
    EXPECT_EQ(fake.paints, (std::vector<Paint>{{10, 3, 2}, {79, 24, 1}}));
    EXPECT_EQ(fake.cursorColumn, 79);
    EXPECT_EQ(fake.cursorRow, 24);

    fake.paints.clear();
    PresentTextScreen();
    EXPECT_TRUE(fake.paints.empty());
    ForgetShownText();
    PresentTextScreen();
    EXPECT_EQ(fake.paints.size(), size_t(ScreenRows));
}

TEST_F(TextDisplayTest, KeysArriveAsTypedAndRepeated) {
    Attach(80, 25);
    TakeTypedKey(CharacterKey('a'), 2);
    TakeTypedKey(ExtendedScanKey(72));
    TakeTypedKey({});
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 72);
    EXPECT_TRUE(KeyQueueEmpty());
}

TEST_F(TextDisplayTest, TooSmallShowsTheNoticeAndTakesOnlyEsc) {
    Attach(60, 20);
    ASSERT_EQ(fake.notices.size(), 1u);
    EXPECT_EQ(fake.notices[0], SizeNoticeRows(60, 20, false));
    PresentTextScreen();
    EXPECT_TRUE(fake.paints.empty());
    EXPECT_EQ(fake.notices.size(), 2u);

    TakeTypedKey(CharacterKey('a'));
    TakeTypedKey(ExtendedScanKey(72));
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_EQ(fake.questionsAsked, 0);

    // No question to ask: Esc leaves as soon as the backend has collected the keys, and
    // its wait for keys ends for that.
    TakeTypedKey(CharacterKey(KeyCode::Esc));
    EXPECT_TRUE(ExitRequestDue());
    EXPECT_EQ(fake.questionsAsked, 0);
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(fake.questionsAsked, 1);
    EXPECT_FALSE(ExitRequestDue());
}

TEST_F(TextDisplayTest, TheQuestionAboutLeavingWaitsUntilTheDisplayFits) {
    Attach(60, 20);
    fake.asksFirst = true;
    TakeTypedKey(CharacterKey(KeyCode::Esc));
    EXPECT_EQ(fake.questionsAsked, 0);
    EXPECT_EQ(fake.notices.back(), SizeNoticeRows(60, 20, true));

    // Still too small, but another size: the notice is drawn again for it.
    fake.columns = 70;
    FollowTextDisplaySize();
    EXPECT_EQ(fake.notices.back(), SizeNoticeRows(70, 20, true));
    EXPECT_EQ(fake.questionsAsked, 0);

    fake.columns = 80;
    fake.rows = 25;
    FollowTextDisplaySize();
    EXPECT_EQ(fake.restores, 1);
    EXPECT_EQ(fake.paints.size(), size_t(ScreenRows)); // the whole screen before the question
    EXPECT_TRUE(ExitRequestDue());
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(fake.questionsAsked, 1);

    // Large enough from then on: keys are taken and the question is not asked again.
    FollowTextDisplaySize();
    TakeTypedKey(CharacterKey(KeyCode::Esc));
    EXPECT_EQ(fake.questionsAsked, 1);
    EXPECT_EQ(ReadKey(), KeyCode::Esc);
}

} // namespace
