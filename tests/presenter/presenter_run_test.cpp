// The portrait procedure driven by scripted keys and presses: both rounds, the checks, the
// cursor, the pause, the ДАЛЕЕ button, the examiner's stop, missing and damaged pictures,
// and what reaches "tav.dat".
#include <gtest/gtest.h>

#include "common/cp866.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "common/choice_counts.h"
#include "common/presenter_messages.h"
#include "platform/file_faults.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/window_events.h"
#include "presenter/presenter.h"
#include "presenter/screens.h"
#include "tests/presenter/portrait_fixture.h"

namespace {

const std::string Space = " ";
const std::string Left = ExtendedKey(ScanCode::Left);
const std::string Right = ExtendedKey(ScanCode::Right);
const std::string Up = ExtendedKey(ScanCode::Up);
const std::string Down = ExtendedKey(ScanCode::Down);
const std::string End = ExtendedKey(ScanCode::End);

// From the first portrait: liked, disliked, liked, disliked along the row, then End.
const std::string FirstFourMarked =
    Space + Right + Space + Space + Right + Space + Right + Space + Space + End;

// The counts of six series of FirstFourMarked in both rounds: main round positions 1 and 3
// liked, 2 and 4 disliked; comparative round positions 5 and 7 liked, 6 and 8 disliked.
const std::vector<uint8_t> FirstFourMarkedFile = {
    1, 0, 2, 0, 1, 0, 2, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 1, 0, 2, 0, 1, 0, 2, 0,
    2, 0, 1, 0, 2, 0, 1, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 2, 0, 1, 0, 2, 0, 1, 0};

// The surface each time the presenter showed it (before every key wait and every pause)
// and whether the pointer was shown then, with an optional action run at a given frame.
struct {
    std::vector<SurfaceRows> frames;
    std::vector<bool> pointerShown;
    void (*present)() = nullptr;
    std::function<void(std::size_t)> onFrame;
} film = {};

void RecordFrame() {
    film.frames.push_back(GraphicsSurface());
    film.pointerShown.push_back(PointerShown());
    if (film.onFrame)
        film.onFrame(film.frames.size() - 1);
    if (film.present)
        film.present();
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

ChoiceCounts CountsOf(const std::vector<uint8_t>& bytes) {
    ChoiceCounts counts = {};
    for (std::size_t k = 0; k < counts.size() && 2 * k + 1 < bytes.size(); ++k)
        counts[k] = int16_t(bytes[2 * k] | bytes[2 * k + 1] << 8);
    return counts;
}

uint8_t Pixel(const SurfaceRows& frame, int x, int y) {
    return frame[y][x];
}

bool IsErrorScreen(const SurfaceRows& frame) {
    return Pixel(frame, 5, 5) == ScreenColor::Black && Pixel(frame, 630, 340) == ScreenColor::Black;
}

// Which series and position the picture at a screen place is, from the fixture's colours.
struct Shown {
    int series = 0;
    int position = 0;
    bool operator==(const Shown&) const = default;
};

Shown PictureAt(const SurfaceRows& frame, ScreenPoint place) {
    return {Pixel(frame, place.x + 20, place.y + 5) - 8, Pixel(frame, place.x + 20, place.y + 50)};
}

// Index of the label box carrying the cursor strip, or -1.
int CursorOn(const SurfaceRows& frame, bool comparative) {
    int count = comparative ? RemainingCount : SeriesPortraits;
    for (int i = 0; i < count; ++i) {
        ScreenPoint box =
            LabelPlace(comparative ? ComparativePicturePlace(i) : MainPicturePlace(i));
        if (Pixel(frame, box.x + 1, box.y + 10) == ScreenColor::LightBlue)
            return i;
    }
    return -1;
}

// The mark a label box shows, by comparing it with each label drawn on a spare screen.
PortraitMark MarkShown(const SurfaceRows& frame, ScreenPoint box) {
    SurfaceRows saved = GraphicsSurface();
    PortraitMark found = PortraitMark(255);
    for (PortraitMark mark : {PortraitMark::None, PortraitMark::Liked, PortraitMark::Disliked}) {
        DrawLabel(box, mark, false);
        bool same = true;
        for (int y = box.y; y <= box.y + 20; ++y)
            for (int x = box.x + 4; x <= std::min(box.x + 30, SurfaceWidth - 1); ++x)
                same = same && frame[y][x] == GraphicsSurface()[y][x];
        if (same)
            found = mark;
    }
    GraphicsSurface() = saved;
    return found;
}

std::vector<PortraitMark> MainMarksShown(const SurfaceRows& frame) {
    std::vector<PortraitMark> marks;
    for (int i = 0; i < SeriesPortraits; ++i)
        marks.push_back(MarkShown(frame, LabelPlace(MainPicturePlace(i))));
    return marks;
}

std::vector<PortraitMark> ComparativeMarksShown(const SurfaceRows& frame) {
    std::vector<PortraitMark> marks;
    for (int k = 0; k < RemainingCount; ++k)
        marks.push_back(MarkShown(frame, LabelPlace(ComparativePicturePlace(k))));
    return marks;
}

constexpr PortraitMark N = PortraitMark::None, L = PortraitMark::Liked, D = PortraitMark::Disliked;

class PresenterRun : public testing::Test {
  protected:
    void SetUp() override {
        InstallHeadlessGraphics();
        ASSERT_EQ(WriteFixturePortraits(), 0);
        film = {};
        film.present = Machine.present;
        Machine.present = RecordFrame;
    }
    void TearDown() override { film = {}; }

    // A second run in the same test: the backends anew, the film emptied.
    static void StartAfresh() {
        InstallHeadless();
        InstallHeadlessGraphics();
        film.frames.clear();
        film.pointerShown.clear();
        film.present = Machine.present;
        Machine.present = RecordFrame;
    }
    static void TypeSeries(int count, const std::string& keys = FirstFourMarked) {
        for (int i = 0; i < count; ++i)
            HeadlessType(keys);
    }
    // The frame shown while series `series` (from 1) of the round waited for its first
    // keys, when every series before it took one batch.
    static const SurfaceRows& FrameOfSeries(bool comparative, int series) {
        return film.frames.at(std::size_t((comparative ? SeriesCount : 0) + series - 1));
    }
};

TEST_F(PresenterRun, CompleteRunsWriteBothRoundsTwoLikedAndTwoDislikedPerSeries) {
    struct Case {
        const char* what;
        std::string main, comparative;
        std::vector<uint8_t> file;
    };
    // Main: 5 liked, 6 disliked, 2 liked, 4 disliked; comparative over 1, 3, 7, 8:
    // 8 liked, 7 disliked, 1 disliked, 3 liked.
    const std::string mainRoundabout = Down + Space + Right + Space + Space + Up + Left + Left +
                                       Left + Right + Space + Right + Right + Space + Space + End;
    const std::string comparativeRoundabout = Right + Right + Right + Space + Left + Space + Space +
                                              Left + Left + Space + Space + Right + Space + End;
    const std::vector<uint8_t> roundaboutFile = {2, 0, 1, 0, 2, 0, 2, 0, 1, 0, 1, 0, 1, 0, 1, 0,
                                                 1, 0, 2, 0, 1, 0, 2, 0, 2, 0, 2, 0, 2, 0, 1, 0,
                                                 1, 0, 2, 0, 1, 0, 1, 0, 2, 0, 2, 0, 2, 0, 2, 0,
                                                 2, 0, 1, 0, 2, 0, 1, 0, 1, 0, 1, 0, 1, 0, 2, 0};
    const Case cases[] = {
        {"first four marked", FirstFourMarked, FirstFourMarked, FirstFourMarkedFile},
        {"roundabout", mainRoundabout, comparativeRoundabout, roundaboutFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallHeadless();
        InstallHeadlessGraphics();
        TypeSeries(SeriesCount, c.main);
        TypeSeries(SeriesCount, c.comparative);

        PresenterOutcome outcome = RunPortraitTest();

        EXPECT_EQ(outcome.end, PresenterEnd::Finished);
        EXPECT_TRUE(HeadlessScriptExhausted());
        EXPECT_FALSE(GraphicsOpen()) << "the normal end goes back to text mode";
        std::vector<uint8_t> bytes = FileBytes("tav.dat");
        EXPECT_EQ(bytes, c.file);
        ChoiceCounts counts = CountsOf(bytes);
        int totals[4] = {};
        for (int f = 0; f < 8; ++f) {
            EXPECT_EQ(counts[LikedIndex(f)] + counts[DislikedIndex(f)] +
                          counts[ComparativeLikedIndex(f)] + counts[ComparativeDislikedIndex(f)],
                      6)
                << "factor " << f;
            totals[0] += counts[LikedIndex(f)];
            totals[1] += counts[DislikedIndex(f)];
            totals[2] += counts[ComparativeLikedIndex(f)];
            totals[3] += counts[ComparativeDislikedIndex(f)];
        }
        for (int total : totals)
            EXPECT_EQ(total, 12);
    }
}

TEST_F(PresenterRun, SeriesAreShownInOrderWithTheirOwnPictures) {
    TypeSeries(2 * SeriesCount);
    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);
    for (int series = 1; series <= SeriesCount; ++series) {
        const SurfaceRows& main = FrameOfSeries(false, series);
        for (int i = 0; i < SeriesPortraits; ++i)
            EXPECT_EQ(PictureAt(main, MainPicturePlace(i)), (Shown{series, i + 1}));
        // The comparative screen shows the four unmarked portraits, 5 to 8, over black.
        const SurfaceRows& comparative = FrameOfSeries(true, series);
        for (int k = 0; k < RemainingCount; ++k)
            EXPECT_EQ(PictureAt(comparative, ComparativePicturePlace(k)), (Shown{series, k + 5}));
        EXPECT_EQ(Pixel(comparative, 400, 260), ScreenColor::Black);
        EXPECT_EQ(Pixel(comparative, 600, 340), ScreenColor::Black);
        EXPECT_EQ(CursorOn(comparative, true), 0);
        EXPECT_EQ(ComparativeMarksShown(comparative), (std::vector{N, N, N, N}));
    }
}

TEST_F(PresenterRun, EndBeforeAnyMarkShowsTheErrorScreenForFourSecondsThenTheSameSeries) {
    HeadlessType(End);
    TypeSeries(2 * SeriesCount);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    ASSERT_GE(film.frames.size(), 3u);
    EXPECT_TRUE(IsErrorScreen(film.frames[1]));
    auto& log = HeadlessSoundLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "sleep 4000"), 1);
    const SurfaceRows& again = film.frames[2];
    EXPECT_EQ(PictureAt(again, MainPicturePlace(7)), (Shown{1, 8}));
    EXPECT_EQ(MainMarksShown(again), std::vector<PortraitMark>(8, N));
    EXPECT_EQ(FileBytes("tav.dat"), FirstFourMarkedFile);
}

TEST_F(PresenterRun, SpaceStepsTheMarkRoundAndOtherKeysOnlyRedrawTheLabels) {
    for (const std::string& key : {Space, Space, Space, std::string("x"), std::string(1, 27)})
        HeadlessType(key);
    TypeSeries(2 * SeriesCount);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    const PortraitMark expected[] = {N, L, D, N, N, N};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(MarkShown(film.frames[i], LabelPlace(MainPicturePlace(0))), expected[i]);
        EXPECT_EQ(CursorOn(film.frames[i], false), 0);
    }
    EXPECT_EQ(FileBytes("tav.dat"), FirstFourMarkedFile);
}

TEST_F(PresenterRun, MainRoundCursorMovesInReadingOrderAndStaysInsideTheGrid) {
    struct Step {
        std::string key;
        int cursor;
    };
    const Step steps[] = {
        {Left, 0},
        {Up, 0},
        {Right, 1},
        {Right, 2},
        {Right, 3},
        {Right, 4},
        {Left, 3},
        {Down, 7},
        {Right, 7},
        {Down, 7},
        {Left, 6},
        {Up, 2},
        {Up, 2},
        {Down, 6},
        {Left, 5},
        {Left, 4},
        {Up, 0},
        // The plain character with an arrow's scan code acts as that arrow.
        {"P", 4},
    };
    for (const Step& step : steps)
        HeadlessType(step.key);
    HeadlessType(End);
    TypeSeries(2 * SeriesCount);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    EXPECT_EQ(CursorOn(film.frames[0], false), 0);
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(CursorOn(film.frames[i + 1], false), steps[i].cursor) << "after step " << i;
    // After the failed check the series comes back with the cursor on the first portrait.
    EXPECT_EQ(CursorOn(film.frames[std::size(steps) + 2], false), 0);
}

TEST_F(PresenterRun, ComparativeCursorRunsOverFourAndIgnoresUpAndDown) {
    TypeSeries(SeriesCount);
    struct Step {
        std::string key;
        int cursor;
    };
    const Step steps[] = {{Left, 0},  {Right, 1}, {Down, 1}, {Right, 2}, {Right, 3},
                          {Right, 3}, {Up, 3},    {Down, 3}, {Left, 2}};
    for (const Step& step : steps)
        HeadlessType(step.key);
    HeadlessType(End);
    TypeSeries(SeriesCount);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    std::size_t first = SeriesCount;
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(CursorOn(film.frames[first + i + 1], true), steps[i].cursor)
            << "after step " << i;
}

TEST_F(PresenterRun, ThreeLikedAndOneDislikedFailKeepTheirMarksAndOneSpaceMendsThem) {
    HeadlessType(Space + Right + Space + Right + Space + Right + Space + Space + End);
    HeadlessType(Space + End);
    TypeSeries(SeriesCount - 1);
    TypeSeries(SeriesCount);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    EXPECT_TRUE(IsErrorScreen(film.frames[1]));
    EXPECT_EQ(MainMarksShown(film.frames[2]), (std::vector{L, L, L, D, N, N, N, N}));
    EXPECT_EQ(PictureAt(film.frames[3], MainPicturePlace(0)), (Shown{2, 1}));
    // Series 1 ends with k (position 1) disliked and s (position 2) liked, the other way
    // round from FirstFourMarked; p and d keep their marks.
    ChoiceCounts counts = CountsOf(FileBytes("tav.dat"));
    ChoiceCounts expected = CountsOf(FirstFourMarkedFile);
    const int k = 4, s = 1;
    --expected[LikedIndex(k)], ++expected[DislikedIndex(k)];
    ++expected[LikedIndex(s)], --expected[DislikedIndex(s)];
    EXPECT_EQ(counts, expected);
}

// The comparative round asks for two liked and two disliked among the four, not for four
// marks of any kind.
TEST_F(PresenterRun, FailedComparativeCheckShowsTheSeriesAgainWithItsMarksCleared) {
    struct Case {
        const char* marks;
        std::string keys;
    };
    const Case cases[] = {
        {"two liked", Space + Right + Space + End},
        {"three liked and one disliked",
         Space + Right + Space + Right + Space + Right + Space + Space + End},
        {"four liked", Space + Right + Space + Right + Space + Right + Space + End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        StartAfresh();
        TypeSeries(SeriesCount);
        HeadlessType(c.keys);
        TypeSeries(SeriesCount);

        ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

        const SurfaceRows& before = film.frames[SeriesCount];
        EXPECT_TRUE(IsErrorScreen(film.frames[SeriesCount + 1])) << "the series was accepted";
        const SurfaceRows& again = film.frames[SeriesCount + 2];
        EXPECT_EQ(ComparativeMarksShown(again), (std::vector{N, N, N, N}));
        for (int k = 0; k < RemainingCount; ++k)
            EXPECT_EQ(PictureAt(again, ComparativePicturePlace(k)),
                      PictureAt(before, ComparativePicturePlace(k)));
        EXPECT_EQ(FileBytes("tav.dat"), FirstFourMarkedFile);
    }
}

TEST_F(PresenterRun, ComparativeScreenShowsTheUnmarkedPortraitsInPositionOrder) {
    HeadlessType(FirstFourMarked);
    // Series 2: positions 1 and 5 liked, 4 and 7 disliked.
    HeadlessType(Space + Right + Right + Right + Space + Space + Right + Space + Right + Right +
                 Space + Space + End);
    TypeSeries(SeriesCount - 2);
    TypeSeries(SeriesCount);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    const SurfaceRows& frame = FrameOfSeries(true, 2);
    const Shown expected[] = {{2, 2}, {2, 3}, {2, 6}, {2, 8}};
    for (int k = 0; k < RemainingCount; ++k)
        EXPECT_EQ(PictureAt(frame, ComparativePicturePlace(k)), expected[k]) << "k " << k;
}

TEST_F(PresenterRun, KeysTypedDuringThePauseActOnTheSeriesShownAfterIt) {
    HeadlessType(End);
    HeadlessTypeAt(1500, FirstFourMarked);
    TypeSeries(SeriesCount - 1);
    TypeSeries(SeriesCount);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    EXPECT_TRUE(HeadlessScriptExhausted());
    EXPECT_EQ(FileBytes("tav.dat"), FirstFourMarkedFile);
    // The error screen stayed its full four seconds although keys were waiting.
    EXPECT_GE(HeadlessClockMs(), 4000u);
}

// All 48 portraits are checked before the first series: a missing or damaged one of a late
// series stops the run before any screen is shown or any key read.
TEST_F(PresenterRun, ABrokenPictureOfALateSeriesStopsTheRunBeforeTheFirstSeries) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes; // empty: the file is removed
        const char* detail;
    };
    std::vector<uint8_t> cut = EncodeBandedPcx(FixtureSize, FixtureSize, 9, 1);
    cut.resize(cut.size() - 10);
    const Case cases[] = {
        {"missing", {}, "ФАЙЛ ПОРТРЕТА r35.pcx: НЕТ ФАЙЛА"},
        {"cut short", cut, "ФАЙЛ ПОРТРЕТА r35.pcx: НЕ ЧИТАЕТСЯ ИЛИ ОБРЕЗАН"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        ASSERT_EQ(WriteFixturePortraits(), 0);
        if (c.bytes.empty())
            std::filesystem::remove("r35.pcx");
        else
            ASSERT_EQ(WriteFileBytes("r35.pcx", c.bytes), 0);

        PresenterOutcome outcome = RunPortraitTest();

        EXPECT_EQ(outcome.end, PresenterEnd::MissingPortrait);
        EXPECT_EQ(Cp866ToUtf8(PortraitDetail(outcome)), c.detail);
        EXPECT_TRUE(film.frames.empty()) << "a screen was shown";
        EXPECT_TRUE(std::filesystem::exists("tav.dat"));
        EXPECT_EQ(std::filesystem::file_size("tav.dat"), 0u);
        EXPECT_TRUE(GraphicsOpen()) << "a stopped run leaves the graphics screen on";
    }
}

TEST_F(PresenterRun, PictureLostBeforeTheComparativeRoundLeavesTheMainRoundOnly) {
    film.onFrame = [](std::size_t frame) {
        if (frame == SeriesCount - 1)
            std::filesystem::remove("r17.pcx");
    };
    TypeSeries(SeriesCount);

    EXPECT_EQ(RunPortraitTest().end, PresenterEnd::MissingPortrait);

    std::vector<uint8_t> mainRound(FirstFourMarkedFile.begin(), FirstFourMarkedFile.begin() + 32);
    EXPECT_EQ(FileBytes("tav.dat"), mainRound);
}

TEST_F(PresenterRun, DamagedPictureFilesStopTheRunAndAreNamedAsDamaged) {
    std::vector<uint8_t> good = EncodeBandedPcx(FixtureSize, FixtureSize, 9, 1);
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    std::mt19937 random(866);
    std::vector<uint8_t> noise(4096);
    for (uint8_t& b : noise)
        b = uint8_t(random());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", with([](auto& b) { b.resize(128); })},
        {"cut in the middle", with([](auto& b) { b.resize(b.size() / 2); })},
        {"cut inside the header", with([](auto& b) { b.resize(40); })},
        {"not a PCX file", with([](auto& b) { b[0] = 'B'; })},
        {"huge declared size", with([](auto& b) { b[8] = b[9] = b[10] = b[11] = 0xFF; })},
        {"huge line length", with([](auto& b) { b[66] = b[67] = 0xFF; })},
        {"huge declared size, line length to match", with([](auto& b) {
             b[8] = b[9] = b[10] = b[11] = 0xFF;
             b[66] = 0x00, b[67] = 0x20;
         })},
        {"eight planes", with([](auto& b) { b[65] = 8; })},
        {"noise", noise},
        {"noise after a PCX start", with([&](auto& b) {
             b.resize(128 + 200);
             std::copy(noise.begin(), noise.begin() + 200, b.begin() + 128);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstallHeadless();
        InstallHeadlessGraphics();
        ASSERT_EQ(WriteFileBytes("r13.pcx", c.bytes), 0);
        PresenterOutcome outcome = RunPortraitTest();
        EXPECT_EQ(outcome.end, PresenterEnd::MissingPortrait);
        EXPECT_EQ(std::filesystem::file_size("tav.dat"), 0u);
        // Named as damaged, not as missing.
        const std::string detail = Cp866ToUtf8(PortraitDetail(outcome));
        EXPECT_TRUE(detail == "ФАЙЛ ПОРТРЕТА r13.pcx: ПОВРЕЖДЕН ИЛИ НЕ PCX" ||
                    detail == "ФАЙЛ ПОРТРЕТА r13.pcx: НЕ ЧИТАЕТСЯ ИЛИ ОБРЕЗАН")
            << detail;
    }
    // A directory in the picture's place cannot be read either.
    std::filesystem::remove("r13.pcx");
    std::filesystem::create_directory("r13.pcx");
    PresenterOutcome outcome = RunPortraitTest();
    EXPECT_EQ(outcome.end, PresenterEnd::MissingPortrait);
    EXPECT_EQ(Cp866ToUtf8(PortraitDetail(outcome)), "ФАЙЛ ПОРТРЕТА r13.pcx: НЕ ОБЫЧНЫЙ ФАЙЛ");
}

TEST_F(PresenterRun, StartUpFailuresLeaveAnEarlierFileAsItWas) {
    const std::vector<uint8_t> earlier(64, 3);
    ASSERT_EQ(WriteFileBytes("tav.dat", earlier), 0);
    HeadlessFailGraphicsInit(true);

    PresenterOutcome outcome = RunPortraitTest();

    EXPECT_EQ(outcome.end, PresenterEnd::NoGraphics);
    EXPECT_EQ(FileBytes("tav.dat"), earlier);
    EXPECT_TRUE(film.frames.empty());
}

TEST_F(PresenterRun, ChoiceCountFileThatCannotBeCreatedEndsTheRunBeforeAnyPicture) {
    std::filesystem::create_directory("tav.dat");

    PresenterOutcome outcome = RunPortraitTest();

    EXPECT_EQ(outcome.end, PresenterEnd::FileError);
    EXPECT_EQ(outcome.fileError, IoNotRegularFile);
    EXPECT_EQ(PresenterExitCode(outcome), IoCode(IoNotRegularFile));
    EXPECT_EQ(Pixel(GraphicsSurface(), 20, 50), ScreenColor::Black);
}

TEST_F(PresenterRun, MainRoundCountsThatCannotBeWrittenEndTheRunBeforeTheComparativeRound) {
    TypeSeries(2 * SeriesCount);
    InjectFileFaultOn(FileOperation::Write, 1, IoResult{ENOSPC});

    PresenterOutcome outcome = RunPortraitTest();
    InjectFileFault(0, IoOk);

    EXPECT_EQ(outcome.end, PresenterEnd::FileError);
    EXPECT_EQ(outcome.fileError, IoResult{ENOSPC});
    EXPECT_EQ(PresenterExitCode(outcome), ENOSPC);
    EXPECT_EQ(film.frames.size(), std::size_t(SeriesCount)) << "no comparative screen shown";
    EXPECT_TRUE(FileBytes("tav.dat").empty()) << "the part written is taken back";
}

// Presses in the middle of a portrait of the main (k of 0 to 7) or comparative (0 to 3)
// round, and on the ДАЛЕЕ button.
ScriptStep MainPress(int k) {
    ScreenPoint place = MainPicturePlace(k);
    return ScriptedPress{place.x + 80, place.y + 80};
}
ScriptStep ComparativePress(int k) {
    ScreenPoint place = ComparativePicturePlace(k);
    return ScriptedPress{place.x + 80, place.y + 80};
}
const ScriptStep MainNext = ScriptedPress{610, 336};
const ScriptStep ComparativeNext = ScriptedPress{610, 166};

// FirstFourMarked by pointer: liked, disliked, liked, disliked along the first row.
std::vector<ScriptStep> FirstFourClicked(ScriptStep (*press)(int), const ScriptStep& next) {
    return {press(0), press(1), press(1), press(2), press(3), press(3), next};
}

// The smallest rectangle holding every pixel in which two frames differ, as
// {left, top, right, bottom}, or {} when they are the same.
std::vector<int> DifferingBox(const SurfaceRows& a, const SurfaceRows& b) {
    std::vector<int> box;
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x) {
            if (a[y][x] == b[y][x])
                continue;
            if (box.empty())
                box = {x, y, x, y};
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                   std::max(box[3], y)};
        }
    return box;
}

const std::vector<int> MainButtonBox = {588, 332, 639, 341};
const std::vector<int> ComparativeButtonBox = {588, 162, 639, 171};

TEST_F(PresenterRun, ClicksAloneWriteTheFileTheSameChoicesByKeysWrite) {
    // Series 1 goes the long way: position 6 chosen, chosen again and taken back, and the
    // cursor left on position 8 by a press on its label.
    std::vector<ScriptStep> longWay = {MainPress(5), MainPress(5), MainPress(5),
                                       ScriptedPress{LabelPlace(MainPicturePlace(7)).x + 10,
                                                     LabelPlace(MainPicturePlace(7)).y + 10},
                                       ScriptedPress{LabelPlace(MainPicturePlace(7)).x + 10,
                                                     LabelPlace(MainPicturePlace(7)).y + 10}};
    std::vector<ScriptStep> series1 = FirstFourClicked(MainPress, MainNext);
    longWay.insert(longWay.end(), series1.begin(), series1.end());
    // Position 8 went none, liked, disliked: one press more takes it back.
    longWay.insert(longWay.end() - 1, MainPress(7));
    HeadlessInput(longWay);
    for (int series = 2; series <= SeriesCount; ++series)
        HeadlessInput(FirstFourClicked(MainPress, MainNext));
    for (int series = 1; series <= SeriesCount; ++series)
        HeadlessInput(FirstFourClicked(ComparativePress, ComparativeNext));

    EXPECT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    EXPECT_TRUE(HeadlessScriptExhausted());
    EXPECT_EQ(FileBytes("tav.dat"), FirstFourMarkedFile);
    // Every series waited with the pointer shown; it went away with the last one.
    for (std::size_t i = 0; i < film.frames.size(); ++i)
        EXPECT_TRUE(film.pointerShown[i]) << "frame " << i;
    EXPECT_FALSE(PointerShown());
}

TEST_F(PresenterRun, ScreensStayAsTheyWereUntilTheFirstPressThenCarryTheButton) {
    // The same run twice: by keys alone, and with a press on the strip's blank middle, which
    // chooses nothing, before the keys of the second series.
    TypeSeries(2 * SeriesCount);
    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);
    std::vector<SurfaceRows> byKeys = film.frames;
    std::vector<uint8_t> keysFile = FileBytes("tav.dat");
    EXPECT_EQ(film.pointerShown, std::vector<bool>(2 * SeriesCount, true));

    StartAfresh();
    HeadlessType(FirstFourMarked);
    HeadlessInput({ScriptedPress{300, 345}});
    TypeSeries(2 * SeriesCount - 1);
    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    EXPECT_EQ(FileBytes("tav.dat"), keysFile);
    ASSERT_EQ(film.frames.size(), byKeys.size() + 1);
    EXPECT_EQ(DifferingBox(film.frames[0], byKeys[0]), std::vector<int>{});
    EXPECT_EQ(DifferingBox(film.frames[1], byKeys[1]), std::vector<int>{});
    // From the press on, each screen is the keys' one with the button added.
    for (std::size_t i = 2; i < film.frames.size(); ++i) {
        bool comparative = i > SeriesCount;
        EXPECT_EQ(DifferingBox(film.frames[i], byKeys[i - 1]),
                  comparative ? ComparativeButtonBox : MainButtonBox)
            << "frame " << i;
    }
}

TEST_F(PresenterRun, TheButtonEndsASeriesAsEndDoesOnceItIsShown) {
    // The first press is on the button's place before the button is there: it does
    // nothing. Then the button with nothing marked: the error screen; then "End" of the
    // second line, which is the button's too, after four clicked marks.
    HeadlessInput({MainNext});
    HeadlessInput({MainNext});
    std::vector<ScriptStep> marks = FirstFourClicked(MainPress, ScriptedPress{595, 346});
    HeadlessInput(marks);
    TypeSeries(SeriesCount - 1);
    TypeSeries(SeriesCount - 1);
    HeadlessInput({ComparativePress(0), ComparativeNext});
    HeadlessInput(FirstFourClicked(ComparativePress, ScriptedPress{595, 176}));

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    EXPECT_TRUE(HeadlessScriptExhausted());
    EXPECT_FALSE(IsErrorScreen(film.frames[1]));
    EXPECT_EQ(DifferingBox(film.frames[0], film.frames[1]), MainButtonBox);
    EXPECT_TRUE(IsErrorScreen(film.frames[2]));
    EXPECT_FALSE(film.pointerShown[2]) << "no pointer over the error screen";
    EXPECT_EQ(PictureAt(film.frames[3], MainPicturePlace(0)), (Shown{1, 1}));
    std::size_t last = film.frames.size();
    EXPECT_TRUE(IsErrorScreen(film.frames[last - 2])) << "one mark is no choice";
    EXPECT_EQ(FileBytes("tav.dat"), FirstFourMarkedFile);
}

TEST_F(PresenterRun, KeysAndPressesActInTheOrderTheyCame) {
    // Position 3 liked by a press, the cursor moved on by key, position 4 disliked by
    // keys, then position 1 by a press and 2 by keys from there: FirstFourMarked's marks.
    HeadlessInput({MainPress(2), Right + Space + Space, MainPress(0), Right + Space + Space + End});
    TypeSeries(2 * SeriesCount - 1);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    EXPECT_EQ(FileBytes("tav.dat"), FirstFourMarkedFile);
}

TEST_F(PresenterRun, PressesBetweenPortraitsOrWhileNothingIsOfferedChangeNothing) {
    // On the grid, between the rows, on the strip: nothing chosen, the cursor where it was.
    HeadlessInput({Right, ScriptedPress{160, 80}, ScriptedPress{80, 165}, ScriptedPress{319, 250},
                   ScriptedPress{100, 340}});
    // A click on the error screen, in the middle of where the first portrait comes back.
    HeadlessType(End);
    HeadlessInputAt(1500, {MainPress(0)});
    TypeSeries(2 * SeriesCount);

    ASSERT_EQ(RunPortraitTest().end, PresenterEnd::Finished);

    EXPECT_EQ(MainMarksShown(film.frames[1]), std::vector<PortraitMark>(8, N));
    EXPECT_EQ(CursorOn(film.frames[1], false), 1);
    EXPECT_TRUE(IsErrorScreen(film.frames[2]));
    EXPECT_EQ(MainMarksShown(film.frames[3]), std::vector<PortraitMark>(8, N));
    EXPECT_EQ(FileBytes("tav.dat"), FirstFourMarkedFile);
}

TEST_F(PresenterRun, TheExaminersStopEndsEitherRoundAtOnceWritingNothingMore) {
    std::vector<uint8_t> mainRound(FirstFourMarkedFile.begin(), FirstFourMarkedFile.begin() + 32);
    struct Case {
        const char* what;
        std::function<void()> script;
        std::size_t frames;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"first series, ahead of the keys typed before it",
         [] {
             HeadlessInput({FirstFourMarked + FirstFourMarked, ScriptedStop{}});
         },
         1,
         {}},
        {"during the error pause",
         [] {
             HeadlessType(End);
             HeadlessInputAt(1000, {ScriptedStop{}});
         },
         2,
         {}},
        {"third series of the comparative round",
         [] {
             TypeSeries(SeriesCount + 2);
             HeadlessInput({ComparativePress(1), ScriptedStop{}});
         },
         SeriesCount + 3, mainRound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAfresh();
        c.script();

        PresenterOutcome outcome = RunPortraitTest();

        EXPECT_EQ(outcome.end, PresenterEnd::ExaminerStop);
        EXPECT_EQ(PresenterEndMessage(outcome), MessageExaminerStop);
        EXPECT_EQ(PresenterExitCode(outcome), 0);
        EXPECT_EQ(film.frames.size(), c.frames);
        EXPECT_EQ(FileBytes("tav.dat"), c.file);
        // Nothing was acted on after the stop: the screen is the one it came over.
        ASSERT_FALSE(film.frames.empty());
        EXPECT_EQ(DifferingBox(GraphicsSurface(), film.frames.back()), std::vector<int>{});
    }
}

} // namespace
