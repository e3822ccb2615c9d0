// The SDL2 backend: a desktop-sized full-screen window showing the surface at 4:3, key
// events as PC key codes, and mouse buttons and fingers as presses on the screen.
#include <SDL.h>
#include <csignal>

#include <algorithm>
#include <array>
#include <string_view>

#include "common/cp866.h"
#include "platform/backends.h"
#include "platform/crt_view.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/tones.h"
#include "platform/window_events.h"

namespace {

// An SDL key and what the PC keyboard gives for it: a character code, or 0 and a scan code.
struct KeyMapping {
    SDL_Keycode key;
    bool extended;
    uint8_t code;
};

inline constexpr KeyMapping KeyTable[] = {
    {SDLK_UP, true, ScanCode::Up},
    {SDLK_DOWN, true, ScanCode::Down},
    {SDLK_LEFT, true, ScanCode::Left},
    {SDLK_RIGHT, true, ScanCode::Right},
    {SDLK_HOME, true, ScanCode::Home},
    {SDLK_END, true, ScanCode::End},
    {SDLK_PAGEUP, true, ScanCode::PgUp},
    {SDLK_PAGEDOWN, true, ScanCode::PgDn},
    {SDLK_INSERT, true, ScanCode::Ins},
    {SDLK_DELETE, true, ScanCode::Del},
    {SDLK_F1, true, 59},
    {SDLK_F2, true, 60},
    {SDLK_F3, true, 61},
    {SDLK_F4, true, 62},
    {SDLK_F5, true, 63},
    {SDLK_F6, true, 64},
    {SDLK_F7, true, 65},
    {SDLK_F8, true, 66},
    {SDLK_F9, true, 67},
    {SDLK_F10, true, 68},
    {SDLK_RETURN, false, KeyCode::Enter},
    {SDLK_KP_ENTER, false, KeyCode::Enter},
    {SDLK_ESCAPE, false, KeyCode::Esc},
    {SDLK_BACKSPACE, false, KeyCode::Backspace},
    {SDLK_TAB, false, 9},
    {SDLK_SPACE, false, KeyCode::Space},
    // The keypad's cursor keys, as the PC gives them with Num Lock off.
    {SDLK_KP_8, true, ScanCode::Up},
    {SDLK_KP_2, true, ScanCode::Down},
    {SDLK_KP_4, true, ScanCode::Left},
    {SDLK_KP_6, true, ScanCode::Right},
    {SDLK_KP_7, true, ScanCode::Home},
    {SDLK_KP_1, true, ScanCode::End},
    {SDLK_KP_9, true, ScanCode::PgUp},
    {SDLK_KP_3, true, ScanCode::PgDn},
    {SDLK_KP_0, true, ScanCode::Ins},
    {SDLK_KP_PERIOD, true, ScanCode::Del},
};

struct {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::array<uint32_t, SurfaceWidth* SurfaceHeight> pixels = {};
} sdl = {};

bool IsKeypadDigit(SDL_Keycode key) {
    return (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_PERIOD;
}

// Ctrl+Alt+End, the keypad's End included: the examiner's stop, never typed by chance.
bool IsExaminerStop(const SDL_Keysym& keysym) {
    bool end = keysym.sym == SDLK_END || (keysym.sym == SDLK_KP_1 && (keysym.mod & KMOD_NUM) == 0);
    return end && (keysym.mod & KMOD_CTRL) != 0 && (keysym.mod & KMOD_ALT) != 0;
}

void PushKeyDown(const SDL_KeyboardEvent& event) {
    SDL_Keycode key = event.keysym.sym;
    if (IsExaminerStop(event.keysym)) {
        RequestExaminerStop();
        return;
    }
    // Keypad digits with Num Lock on arrive as text input.
    if (IsKeypadDigit(key) && (event.keysym.mod & KMOD_NUM) != 0)
        return;
    for (const KeyMapping& mapping : KeyTable) {
        if (mapping.key != key)
            continue;
        if (mapping.extended)
            PushExtendedKey(mapping.code);
        else if (mapping.code == KeyCode::Enter && (event.keysym.mod & KMOD_CTRL) != 0)
            PushKeyCode(KeyCode::CtrlEnter);
        else
            PushKeyCode(mapping.code);
        return;
    }
}

// Printable characters come as text (Cyrillic included); Space came already as a key.
void PushTypedText(const char* utf8) {
    std::string_view text = utf8;
    for (std::size_t pos = 0; pos < text.size();) {
        int code = UnicodeToCp866(DecodeUtf8(text, pos));
        if (code > 32 && code != 127)
            PushKeyCode(uint8_t(code));
    }
}

// Where the picture lies in the renderer's pixels.
ViewRect PictureRect() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &width, &height);
    return CrtViewRect(width, height);
}

// A press at a point of the window given as fractions of its width and height, which
// serves the mouse (in window units, maybe not pixels) and the fingers alike.
void PushPressAt(float fractionX, float fractionY) {
    if (sdl.renderer == nullptr)
        return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &width, &height);
    SurfacePoint point = SurfacePointAt(PictureRect(), int(fractionX * float(width)),
                                        int(fractionY * float(height)));
    if (point.inside)
        PushPointerPress(point.x, point.y);
}

void PushMouseButtonDown(const SDL_MouseButtonEvent& event) {
    // A finger comes as its own event; SDL's copy of it as a mouse click is left out.
    if (event.which == SDL_TOUCH_MOUSEID || sdl.window == nullptr)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl.window, &width, &height);
    if (width > 0 && height > 0)
        PushPressAt((float(event.x) + 0.5f) / float(width),
                    (float(event.y) + 0.5f) / float(height));
}

void PushFingerDown(const SDL_TouchFingerEvent& event) {
    // And a click that SDL copies as a finger is the mouse's.
    if (event.touchId != SDL_MOUSE_TOUCHID)
        PushPressAt(event.x, event.y);
}

void RenderFrame() {
    if (sdl.renderer == nullptr)
        return;
    ViewRect view = PictureRect();
    SDL_Rect target = {view.x, view.y, view.w, view.h};
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &target);
    SDL_RenderPresent(sdl.renderer);
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        PushKeyDown(event.key);
        break;
    case SDL_TEXTINPUT:
        PushTypedText(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        PushMouseButtonDown(event.button);
        break;
    case SDL_FINGERDOWN:
        PushFingerDown(event.tfinger);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            RenderFrame();
        break;
    default:
        // The presenter has no way out but its own end: closing the window does nothing.
        break;
    }
}

void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
        HandleEvent(event);
}

// Handles events until the deadline or the examiner's stop; with stopOnKey, also as soon
// as a key code or a press is queued.
void WaitForEvents(int waitMs, bool stopOnKey) {
    if (sdl.window == nullptr) {
        SDL_Delay(Uint32(waitMs < 0 ? 20 : waitMs));
        return;
    }
    Uint64 start = SDL_GetTicks64();
    for (;;) {
        PumpEvents();
        if (ExaminerStopRequested() || (stopOnKey && (!KeyQueueEmpty() || PointerPressWaiting())))
            return;
        int remaining = 100;
        if (waitMs >= 0) {
            Uint64 elapsed = SDL_GetTicks64() - start;
            if (elapsed >= Uint64(waitMs))
                return;
            remaining = std::min(remaining, int(Uint64(waitMs) - elapsed));
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, remaining) == 1)
            HandleEvent(event);
    }
}

void Present() {
    if (sdl.texture == nullptr)
        return;
    const SurfaceRows& surface = GraphicsSurface();
    std::array<uint32_t, 16> argb = {};
    for (std::size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | uint32_t(EgaPalette[i].r) << 16 | uint32_t(EgaPalette[i].g) << 8 |
                  EgaPalette[i].b;
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x)
            sdl.pixels[std::size_t(y) * SurfaceWidth + std::size_t(x)] = argb[surface[y][x] & 15];
    SDL_UpdateTexture(sdl.texture, nullptr, sdl.pixels.data(), SurfaceWidth * 4);
    RenderFrame();
    PumpEvents();
}

// The video subsystem stays loaded until the process ends: SDL unloads the X libraries it
// opened itself, and what they kept would then be reported as leaks of nameless modules.
void CloseWindow() {
    if (sdl.texture != nullptr)
        SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer != nullptr)
        SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window != nullptr)
        SDL_DestroyWindow(sdl.window);
    sdl.texture = nullptr;
    sdl.renderer = nullptr;
    sdl.window = nullptr;
}

// SDL falls back to drivers that show nothing when no display exists; those count only
// when asked for by name.
bool ShowsNothing(const char* driver) {
    if (driver == nullptr)
        return true;
    std::string_view name(driver);
    if (name != "offscreen" && name != "dummy")
        return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked == nullptr || name != asked;
}

int OpenWindow() {
    if (sdl.window != nullptr)
        return GraphicsResult::Ok;
    // Signals keep their default action: the presenter ends at once, as any program does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return GraphicsResult::NotDetected;
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return GraphicsResult::NotDetected;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Desktop-sized from the start: with no window manager to make it full-screen (an X
    // server alone) the window would otherwise keep its first size.
    SDL_DisplayMode desktop = {};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        desktop = {SDL_PIXELFORMAT_UNKNOWN, SurfaceWidth, SurfaceHeight, 0, nullptr};
    sdl.window = SDL_CreateWindow("mab", 0, 0, desktop.w, desktop.h,
                                  SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    if (sdl.window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return GraphicsResult::NotDetected;
    }
    // One still picture at a time needs no GPU; the software renderer also keeps the GL
    // drivers (and what they never free) out of the process.
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl.renderer != nullptr)
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, SurfaceWidth, SurfaceHeight);
    if (sdl.texture == nullptr) {
        CloseWindow();
        return GraphicsResult::NotDetected;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    Present();
    return GraphicsResult::Ok;
}

void ShowMousePointer(bool shown) {
    if (sdl.window != nullptr)
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void CollectKeys(int waitMs) {
    WaitForEvents(waitMs, true);
}

void Sleep(int ms) {
    WaitForEvents(std::max(ms, 0), false);
}

void Bell() {
    (void)RingToneBell(); // without a sound device the window has no bell
}

} // namespace

void InstallGraphicsWindow() {
    // A file size limit makes the count file's write fail with its code, not end the run.
    (void)signal(SIGXFSZ, SIG_IGN);
    InstallMachine({
        .present = Present,
        .collectKeys = CollectKeys,
        .bell = Bell,
        .sleep = Sleep,
        .shutdown = CloseWindow,
    });
    InstallGraphics({
        .open = OpenWindow,
        .close = CloseWindow,
        .showPointer = ShowMousePointer,
    });
}
