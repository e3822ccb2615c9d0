// The SDL2 backend on SDL's dummy video driver: the picture in the window, key events as
// PC key codes, mouse buttons and fingers as presses on the screen, the examiner's stop,
// keys typed during a delay, and a clean failure without a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends.h"
#include "platform/crt_view.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/speaker.h"
#include "platform/window_events.h"

namespace {

// Drives the SDL backend from outside: tests push hand-made SDL events, let the keyboard, delay or
// press calls take them from SDL's queue, and compare the key codes, presses or pixels that
// result. The key queue, window events, SDL itself and the environment are shared by the whole
// process, so SetUp chooses the dummy drivers before anything opens and empties both queues, and
// TearDown unloads SDL. A test has to call InitGraphics before it looks for the window. The
// CrtView tests need no window and check the arithmetic of the 4:3 picture alone.
class SdlBackendTest : public testing::Test {
  protected:
    void SetUp() override {
        // SDL reads the driver names when its subsystems start, so they have to be in the
        // environment before InitGraphics.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        InstallGraphicsWindow();
        ClearKeyQueue();
        ClearWindowEvents();
    }
    // The backend keeps SDL's video loaded until the process ends; each test starts afresh.
    void TearDown() override {
        // The backend shuts down while SDL is still up. SDL_Quit then unloads the video driver, so
        // the next test's SDL_VIDEODRIVER is read anew.
        Machine.shutdown();
        SDL_Quit();
    }
};

// Fills in only the key code and modifiers; the scancode and window id stay 0, so these events
// cannot test code that depends on either.
SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event TextInput(const char* utf8) {
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    // The text field of an SDL event is a fixed array: a longer string is cut to fit and still
    // ends in a null.
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    return event;
}

// The backend's window; its id grows with every window this process opened.
SDL_Window* OpenWindow() {
    // Ids 1 to 63 are tried, lowest first. A window with a higher id would be reported as none,
    // which limits how many windows one test process may open.
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id))
            return window;
    return nullptr;
}

std::vector<int> ReadAllKeys() {
    std::vector<int> codes;
    // KeyPressed is asked before each read because ReadKey waits when there is no key. An extended
    // key takes two turns of the loop: Up adds 0, then 72.
    while (KeyPressed())
        codes.push_back(ReadKey());
    return codes;
}

TEST_F(SdlBackendTest, ThePictureFillsTheWindowThroughTheEgaPalette) {
    ASSERT_EQ(InitGraphics(), 0);
    SDL_Window* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SetFillColor(12);
    // FillBar's corners are inclusive: 0 to 319 and 0 to 174 are the upper left quarter of the 640
    // x 350 screen, and the second bar is the lower right quarter.
    FillBar(0, 0, 319, 174);
    SetFillColor(9);
    FillBar(320, 175, 639, 349);
    Machine.present();

    SDL_Renderer* renderer = SDL_GetRenderer(window);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    ViewRect view = CrtViewRect(width, height);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    ASSERT_EQ(
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4),
        0);
    auto at = [&](int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; };
    // Quarter points of the picture, well inside its coloured halves.
    EXPECT_EQ(at(view.x + view.w / 4, view.y + view.h / 4), 0xFFFF5555u);
    EXPECT_EQ(at(view.x + view.w * 3 / 4, view.y + view.h * 3 / 4), 0xFF5555FFu);
    // The upper right quarter was not painted, so it shows the black background.
    EXPECT_EQ(at(view.x + view.w * 3 / 4, view.y + view.h / 4), 0xFF000000u);
}

TEST(CrtView, FourToThreeCentredWithBars) {
    struct Case {
        int windowWidth, windowHeight;
        ViewRect expected;
    };
    // For 1280 x 1024 the width decides: 1280 * 3 / 4 = 960 rows, leaving (1024 - 960) / 2 = 32
    // above. For 1920 x 1080 the height does: 1080 * 4 / 3 = 1440 columns, with 240 on the left. A
    // window without size gives an empty picture.
    for (Case c : {Case{1920, 1080, {240, 0, 1440, 1080}}, Case{1024, 768, {0, 0, 1024, 768}},
                   Case{1280, 1024, {0, 32, 1280, 960}}, Case{800, 1000, {0, 200, 800, 600}},
                   Case{0, 0, {0, 0, 0, 0}}}) {
        ViewRect v = CrtViewRect(c.windowWidth, c.windowHeight);
        EXPECT_EQ((std::vector<int>{v.x, v.y, v.w, v.h}),
                  (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
            << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST_F(SdlBackendTest, KeyEventsBecomePcKeyCodes) {
    ASSERT_EQ(InitGraphics(), 0);
    Machine.present();
    // A code left in the queue by opening the window would be counted with the first case.
    ClearKeyQueue();
    struct Case {
        SDL_Event event;
        std::vector<int> codes;
    };
    std::vector<Case> cases = {
        {KeyDown(SDLK_UP), {0, 72}},
        {KeyDown(SDLK_DOWN), {0, 80}},
        {KeyDown(SDLK_LEFT), {0, 75}},
        {KeyDown(SDLK_RIGHT), {0, 77}},
        {KeyDown(SDLK_END), {0, 79}},
        {KeyDown(SDLK_HOME), {0, 71}},
        {KeyDown(SDLK_PAGEDOWN), {0, 81}},
        {KeyDown(SDLK_F1), {0, 59}},
        {KeyDown(SDLK_SPACE), {32}},
        {KeyDown(SDLK_RETURN), {13}},
        {KeyDown(SDLK_ESCAPE), {27}},
        {KeyDown(SDLK_BACKSPACE), {8}},
        {KeyDown(SDLK_KP_1), {0, 79}},      // keypad End with Num Lock off
        {KeyDown(SDLK_KP_1, KMOD_NUM), {}}, // with Num Lock the digit comes as text
        {KeyDown(SDLK_a), {}},              // letters come as text, not twice
        {TextInput("a"), {'a'}},
        {TextInput("5"), {'5'}},
        {TextInput(" "), {}},                   // Space came as its key already
        {TextInput("ЖёЁ"), {0x86, 0xF1, 0xF0}}, // Cyrillic as its CP866 codes
        {TextInput("€"), {}},                   // nothing in the code page: dropped
        {KeyDown(SDLK_LSHIFT), {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.event.type == SDL_TEXTINPUT ? std::string(c.event.text.text)
                                                   : SDL_GetKeyName(c.event.key.keysym.sym));
        ASSERT_EQ(SDL_PushEvent(&c.event), 1);
        // Reading to the end also empties the queue for the next case, so an event that should
        // give nothing cannot spoil the row after it.
        EXPECT_EQ(ReadAllKeys(), c.codes);
    }
}

TEST(CrtView, AWindowPointFindsTheScreenPixelItShows) {
    // 1920 x 1080: the picture is 1440 x 1080 from x = 240, each pixel 2.25 x 3.09 wide.
    ViewRect view = CrtViewRect(1920, 1080);
    struct Case {
        int x, y;
        SurfacePoint expected;
    };
    // Fractions are dropped: (242, 4) is 2 / 2.25 = 0.89 across and 4 / 3.09 = 1.3 down, so pixel
    // (0, 1). Columns 239 and 1680 are the first ones outside. There x and y must also equal those
    // of an empty SurfacePoint.
    for (Case c : {Case{240, 0, {0, 0, true}}, Case{1679, 1079, {639, 349, true}},
                   Case{960, 540, {320, 175, true}}, Case{242, 4, {0, 1, true}}, Case{239, 500, {}},
                   Case{1680, 500, {}}, Case{500, -1, {}}, Case{500, 1080, {}}}) {
        SurfacePoint p = SurfacePointAt(view, c.x, c.y);
        EXPECT_EQ((std::vector<int>{p.x, p.y, p.inside}),
                  (std::vector<int>{c.expected.x, c.expected.y, c.expected.inside}))
            << c.x << ", " << c.y;
    }
    // A view of no size contains no point, not even its own corner; a scale worked out from that
    // size would divide by zero.
    EXPECT_FALSE(SurfacePointAt(CrtViewRect(0, 0), 0, 0).inside);
}

// SDL gives mouse events it makes from touches the id SDL_TOUCH_MOUSEID in which; 0 here stands
// for a real mouse.
SDL_Event MouseDown(int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.state = SDL_PRESSED;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Finger positions are fractions of the window from 0 to 1, not pixels: 0.5 across a window 1000
// wide is column 500.
SDL_Event FingerDown(float x, float y, SDL_TouchID device = 1) {
    SDL_Event event = {};
    event.type = SDL_FINGERDOWN;
    event.tfinger.touchId = device;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Collects the waiting events through Machine.collectKeys and then takes presses until none is
// left, so each call starts the next case with an empty list.
std::vector<std::vector<int>> TakeAllPresses() {
    SDL_PumpEvents();
    Machine.collectKeys(0);
    std::vector<std::vector<int>> presses;
    PointerPress press;
    while (TakePointerPress(press))
        presses.push_back({press.x, press.y});
    return presses;
}

TEST_F(SdlBackendTest, MouseButtonsAndFingersPressTheScreenPixelUnderThem) {
    ASSERT_EQ(InitGraphics(), 0);
    SDL_Window* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // A window wider than 4:3: the picture between two bars, 640 x 480 from x = 180.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, 1000, 480);
    Machine.present();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window), &width, &height);
    // The points in the table below hold for exactly this size, so the test stops here if the
    // window did not take it.
    ASSERT_EQ(width, 1000);
    ASSERT_EQ(height, 480);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "no pointer until choices are offered";
    ShowPointer(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<std::vector<int>> presses;
    };
    // The finger at (0.5, 0.25) is window point (500, 120), so pixel (320, 87) after 120 * 350 /
    // 480 = 87.5 is rounded down. SDL can report one touch or click both as mouse and as finger;
    // counting the copy would make two presses of one.
    std::vector<Case> cases = {
        {"left button", MouseDown(180, 0), {{0, 0}}},
        {"right button", MouseDown(819, 479, 0, SDL_BUTTON_RIGHT), {{639, 349}}},
        {"middle of the picture", MouseDown(500, 240), {{320, 175}}},
        {"on the left bar", MouseDown(179, 240), {}},
        {"on the right bar", MouseDown(820, 240), {}},
        {"SDL's mouse copy of a finger", MouseDown(500, 240, SDL_TOUCH_MOUSEID), {}},
        {"finger", FingerDown(0.5f, 0.25f), {{320, 87}}},
        {"finger on a bar", FingerDown(0.1f, 0.5f), {}},
        {"SDL's finger copy of a click", FingerDown(0.5f, 0.5f, SDL_MOUSE_TOUCHID), {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SDL_PushEvent(&c.event), 1);
        EXPECT_EQ(TakeAllPresses(), c.presses);
    }
    // With the pointer hidden nothing is offered to point at: the click is no press.
    ShowPointer(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    SDL_Event click = MouseDown(500, 240);
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    EXPECT_TRUE(TakeAllPresses().empty());
    // This covers all the events pushed above: clicks and touches must not leave key codes either.
    EXPECT_TRUE(KeyQueueEmpty());
}

TEST_F(SdlBackendTest, CtrlAltEndIsTheExaminersStopAndNoKey) {
    ASSERT_EQ(InitGraphics(), 0);
    Machine.present();
    struct Case {
        SDL_Event event;
        bool stop;
        std::vector<int> codes;
    };
    // The stop needs Ctrl and Alt together, from either side of the keyboard, with End itself.
    // Keypad 1 counts as End only while Num Lock is off, and the stop leaves no code behind.
    std::vector<Case> cases = {
        {KeyDown(SDLK_END, KMOD_LCTRL), false, {0, 79}},
        {KeyDown(SDLK_END, KMOD_LALT), false, {0, 79}},
        {KeyDown(SDLK_KP_1, KMOD_RCTRL | KMOD_LALT | KMOD_NUM), false, {}},
        {KeyDown(SDLK_HOME, KMOD_LCTRL | KMOD_LALT), false, {0, 71}},
        {KeyDown(SDLK_END, KMOD_LCTRL | KMOD_LALT), true, {}},
        {KeyDown(SDLK_KP_1, KMOD_RCTRL | KMOD_RALT), true, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.event.key.keysym.sym) << " mod "
                                        << c.event.key.keysym.mod);
        ClearWindowEvents();
        ASSERT_EQ(SDL_PushEvent(&c.event), 1);
        // Reading the keys comes first because it makes the backend take the event from SDL; the
        // stop is looked at afterwards.
        EXPECT_EQ(ReadAllKeys(), c.codes);
        EXPECT_EQ(ExaminerStopRequested(), c.stop);
    }
    // The stop ends a delay at once.
    RequestExaminerStop();
    Uint64 start = SDL_GetTicks64();
    Delay(5000);
    EXPECT_LT(SDL_GetTicks64() - start, 1000u);
}

TEST_F(SdlBackendTest, KeysTypedDuringADelayWaitInOrder) {
    ASSERT_EQ(InitGraphics(), 0);
    Machine.present();
    ClearKeyQueue();
    for (SDL_Event event : {KeyDown(SDLK_RIGHT), KeyDown(SDLK_SPACE), KeyDown(SDLK_END)})
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    Uint64 start = SDL_GetTicks64();
    Delay(60);
    // Keys arriving meanwhile must not shorten the delay; only the examiner's stop does that.
    EXPECT_GE(SDL_GetTicks64() - start, 60u);
    // The events were taken from SDL during the delay, and their codes kept.
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0);
    EXPECT_EQ(ReadAllKeys(), (std::vector<int>{0, 77, 32, 0, 79}));
}

TEST_F(SdlBackendTest, ReadKeyWaitsForTheNextKeyEvent) {
    ASSERT_EQ(InitGraphics(), 0);
    SDL_Event end = KeyDown(SDLK_END);
    ASSERT_EQ(SDL_PushEvent(&end), 1);
    EXPECT_EQ(ReadKey(), 0);
    // One event feeds both reads. If the second half were lost, this call would wait for an event
    // that does not come.
    EXPECT_EQ(ReadKey(), 79);
}

TEST_F(SdlBackendTest, InitialisationFailsCleanlyWithoutADisplay) {
    // Copied into a string because the pointer from getenv may not outlive the unsetenv below.
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    EXPECT_LT(InitGraphics(), 0);
    EXPECT_LT(GraphResult(), 0);
    EXPECT_FALSE(GraphicsOpen());
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_LT(InitGraphics(), 0);
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);

    // Nothing of the failed attempts is left behind: the next display opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(InitGraphics(), 0);
    Delay(1);
}

TEST_F(SdlBackendTest, TextModeAgainClosesTheWindow) {
    ASSERT_EQ(InitGraphics(), 0);
    ASSERT_NE(OpenWindow(), nullptr);
    CloseGraphics();
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_EQ(OpenWindow(), nullptr);
    Delay(1); // no window: the delay still passes
    // With the window gone, the sound calls need only return; nothing about the tone is checked.
    Sound(440);
    NoSound();
}

} // namespace
