// The presenter's window on GDI: a full-screen popup showing the surface at 4:3 with
// StretchDIBits, key messages as PC key codes, and mouse buttons (and touch, which Windows
// sends as the left button) as presses on the screen.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <array>

#include "common/cp866.h"
#include "platform/backends.h"
#include "platform/crt_view.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/tones.h"
#include "platform/win32/key_map.h"
#include "platform/window_events.h"

namespace {

constexpr wchar_t WindowClass[] = L"tav-presenter";

struct DibHeader {
    BITMAPINFOHEADER header;
    RGBQUAD colours[16];
};

struct {
    HWND window = nullptr;
    DibHeader dib = {};
    UINT savedOutputCodePage = 0;
    std::array<uint8_t, SurfaceWidth* SurfaceHeight> pixels = {};
} gdi = {};

void FillDibHeader() {
    BITMAPINFOHEADER& header = gdi.dib.header;
    header.biSize = sizeof(header);
    header.biWidth = SurfaceWidth;
    header.biHeight = -SurfaceHeight; // rows top to bottom, as the surface keeps them
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    header.biClrUsed = 16;
    for (std::size_t i = 0; i < EgaPalette.size(); ++i)
        gdi.dib.colours[i] = {EgaPalette[i].b, EgaPalette[i].g, EgaPalette[i].r, 0};
}

ViewRect PictureRect(RECT& client) {
    GetClientRect(gdi.window, &client);
    return CrtViewRect(client.right, client.bottom);
}

void Paint(HDC dc) {
    RECT client = {};
    ViewRect view = PictureRect(client);
    // The black bars beside or above and below the picture.
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT bars[] = {{0, 0, client.right, view.y},
                   {0, view.y + view.h, client.right, client.bottom},
                   {0, view.y, view.x, view.y + view.h},
                   {view.x + view.w, view.y, client.right, view.y + view.h}};
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top)
            FillRect(dc, &bar, black);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, view.x, view.y, view.w, view.h, 0, 0, SurfaceWidth, SurfaceHeight,
                  gdi.pixels.data(), reinterpret_cast<const BITMAPINFO*>(&gdi.dib), DIB_RGB_COLORS,
                  SRCCOPY);
}

uint32_t ControlState() {
    uint32_t state = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        state |= SHIFT_PRESSED;
    if (GetKeyState(VK_LCONTROL) < 0)
        state |= LEFT_CTRL_PRESSED;
    if (GetKeyState(VK_RCONTROL) < 0)
        state |= RIGHT_CTRL_PRESSED;
    if (GetKeyState(VK_LMENU) < 0)
        state |= LEFT_ALT_PRESSED;
    if (GetKeyState(VK_RMENU) < 0)
        state |= RIGHT_ALT_PRESSED;
    return state;
}

// Ctrl+Alt+End, the keypad's End included: the examiner's stop, never typed by chance.
bool IsExaminerStop(WPARAM virtualKey) {
    return virtualKey == VK_END && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0;
}

// Keys that type no character: the cursor keys, function keys, Enter, Esc, Backspace;
// the characters themselves, Space included, come as WM_CHAR.
void PushKeyDown(WPARAM virtualKey) {
    if (IsExaminerStop(virtualKey)) {
        RequestExaminerStop();
        return;
    }
    TypedKey mapped = MapWindowsKey(uint16_t(virtualKey), 0, ControlState());
    if (!mapped.valid)
        return;
    if (mapped.extended)
        PushExtendedKey(mapped.code);
    else
        PushKeyCode(mapped.code);
}

// A button put down at a point of the client area, in its pixels.
void PushPressAt(LPARAM point) {
    RECT client = {};
    SurfacePoint press =
        SurfacePointAt(PictureRect(client), GET_X_LPARAM(point), GET_Y_LPARAM(point));
    if (press.inside)
        PushPointerPress(press.x, press.y);
}

HCURSOR PointerCursor() {
    return PointerShown() ? LoadCursor(nullptr, IDC_ARROW) : nullptr;
}

void PushTypedCharacter(WPARAM ch) {
    int code = UnicodeToCp866(char32_t(ch));
    if (code >= KeyCode::Space && code != 127 && code <= 255)
        PushKeyCode(uint8_t(code));
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        Paint(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        PushKeyDown(wParam);
        return 0;
    case WM_CHAR:
        PushTypedCharacter(wParam);
        return 0;
    case WM_SYSCHAR:
        return 0; // Alt with a key came as WM_SYSKEYDOWN already; no menu beep
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        PushPressAt(lParam);
        return 0;
    case WM_SETCURSOR:
        SetCursor(PointerCursor());
        return TRUE;
    case WM_CLOSE:
        // The presenter has no way out but its own end: closing the window does nothing.
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Handles messages until the deadline or the examiner's stop; with stopOnKey, also as
// soon as a key code or a press is queued.
void WaitForMessages(int waitMs, bool stopOnKey) {
    if (gdi.window == nullptr) {
        Sleep(DWORD(waitMs < 0 ? 20 : waitMs));
        return;
    }
    ULONGLONG start = GetTickCount64();
    for (;;) {
        PumpMessages();
        if (ExaminerStopRequested() || (stopOnKey && (!KeyQueueEmpty() || PointerPressWaiting())))
            return;
        DWORD remaining = 100;
        if (waitMs >= 0) {
            ULONGLONG elapsed = GetTickCount64() - start;
            if (elapsed >= ULONGLONG(waitMs))
                return;
            remaining = std::min<DWORD>(remaining, DWORD(ULONGLONG(waitMs) - elapsed));
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, remaining, QS_ALLINPUT);
    }
}

void Present() {
    if (gdi.window == nullptr)
        return;
    const SurfaceRows& surface = GraphicsSurface();
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x)
            gdi.pixels[std::size_t(y) * SurfaceWidth + std::size_t(x)] = surface[y][x] & 15;
    InvalidateRect(gdi.window, nullptr, FALSE);
    UpdateWindow(gdi.window);
    PumpMessages();
}

void CloseDisplay() {
    if (gdi.window != nullptr)
        DestroyWindow(gdi.window);
    gdi.window = nullptr;
    PumpMessages();
}

bool RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // A new size (another display mode, another screen) repaints all of the window: the
    // picture and its bars move.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = WindowClass;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

int OpenWindow() {
    if (gdi.window != nullptr)
        return GraphicsResult::Ok;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterWindowClass(instance))
        return GraphicsResult::NotDetected;
    // The whole screen in real pixels, not in the units of a scaled desktop.
    SetProcessDPIAware();
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0)
        return GraphicsResult::NotDetected;
    FillDibHeader();
    gdi.window = CreateWindowExW(WS_EX_APPWINDOW, WindowClass, L"mab", WS_POPUP | WS_VISIBLE, 0, 0,
                                 width, height, nullptr, nullptr, instance, nullptr);
    if (gdi.window == nullptr)
        return GraphicsResult::NotDetected;
    SetForegroundWindow(gdi.window);
    SetFocus(gdi.window);
    Present();
    return GraphicsResult::Ok;
}

// The cursor changes at once; WM_SETCURSOR keeps it so while the mouse moves.
void ShowMousePointer(bool) {
    if (gdi.window != nullptr)
        SetCursor(PointerCursor());
}

void CollectKeys(int waitMs) {
    WaitForMessages(waitMs, true);
}

void SleepMs(int ms) {
    WaitForMessages(std::max(ms, 0), false);
}

// Without a sound device the bell is the system's standard sound.
void Bell() {
    if (!RingToneBell())
        MessageBeep(MB_OK);
}

void Shutdown() {
    CloseDisplay();
    if (gdi.savedOutputCodePage != 0)
        SetConsoleOutputCP(gdi.savedOutputCodePage);
}

} // namespace

void InstallGraphicsWindow() {
    // The closing message reaches a console as UTF-8, as on a POSIX terminal.
    gdi.savedOutputCodePage = GetConsoleOutputCP();
    if (gdi.savedOutputCodePage != 0)
        SetConsoleOutputCP(CP_UTF8);
    InstallMachine({
        .present = Present,
        .collectKeys = CollectKeys,
        .bell = Bell,
        .sleep = SleepMs,
        .shutdown = Shutdown,
    });
    InstallGraphics({
        .open = OpenWindow,
        .close = CloseDisplay,
        .showPointer = ShowMousePointer,
    });
}
