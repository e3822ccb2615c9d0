// The drawn pages through GDI: into a DIB section for PNG, onto the default printer's device
// context for paper. Each character stands where the fonts' metrics set it, so GDI's own
// rounding does not change a line's width.
#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "documents/win32/drawn_pages.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

// Points to device units: a scale and the device's origin, in points.
struct Device {
    // Device units for each point: 300 dots per inch give 300 / 72, about 4.17. The two directions
    // are separate because a printer's may differ.
    double scaleX = 1, scaleY = 1;
    // The point that falls on device unit 0. Printing sets it to the paper's unprintable edge; the
    // PNG uses a negative y to move a page down the picture.
    double originX = 0, originY = 0;
};

// Rounds a position, never a width. Shapes that share an edge in points therefore share it in
// device units too.
int DeviceX(const Device& device, double xPt) {
    return int(std::lround((xPt - device.originX) * device.scaleX));
}
int DeviceY(const Device& device, double yPt) {
    return int(std::lround((yPt - device.originY) * device.scaleY));
}

// Colour parts run from 0 to 1 and are rounded to 0 to 255, so 0.5 becomes 128.
COLORREF ColourOf(const Colour& colour) {
    return RGB(std::lround(colour.red * 255), std::lround(colour.green * 255),
               std::lround(colour.blue * 255));
}

// The shipped faces, registered for this process alone, once.
void RegisterFaces() {
    // Later pages skip the registration; the faces stay available for as long as the process runs.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const std::wstring folder = FontFolder();
    // The file name is appended directly, so FontFolder has to give a path that ends in a
    // separator.
    for (const wchar_t* file : FaceFiles)
        AddFontResourceExW((folder + file).c_str(), FR_PRIVATE, nullptr);
}

// Converts both edges instead of adding a rounded width, so neighbouring boxes meet without a gap
// or an overlap. FillRect leaves out the right and bottom edges, which is why equal edges would
// paint nothing.
void FillDeviceBox(HDC dc, const Device& device, double x, double y, double w, double h,
                   HBRUSH brush) {
    RECT rect = {DeviceX(device, x), DeviceY(device, y), DeviceX(device, x + w),
                 DeviceY(device, y + h)};
    // A box thinner than a device unit still shows.
    if (rect.right == rect.left)
        ++rect.right;
    if (rect.bottom == rect.top)
        ++rect.bottom;
    FillRect(dc, &rect, brush);
}

// The pen's width uses the mean of the two scales and is at least one unit: 0.4 points at 72 dots
// per inch rounds to 0 and is drawn as 1.
void DrawDeviceLine(HDC dc, const Device& device, const Drawing& drawing) {
    const int width =
        std::max(1, int(std::lround(drawing.widthPt * (device.scaleX + device.scaleY) / 2)));
    // A geometric pen takes its colour from a brush. Flat caps stop the line at its end points;
    // other caps would lengthen it by half its width.
    LOGBRUSH brush = {BS_SOLID, ColourOf(drawing.colour), 0};
    HPEN pen =
        ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, DWORD(width), &brush, 0, nullptr);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, DeviceX(device, drawing.x1), DeviceY(device, drawing.y1), nullptr);
    LineTo(dc, DeviceX(device, drawing.x2), DeviceY(device, drawing.y2));
    // The old pen goes back first, because a GDI object must not be deleted while it is selected
    // into a device context.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// The negative height asks for the size of the characters rather than of the line cell: 8 points
// at 300 dots per inch give -33. The family names must match those inside the registered files.
// The caller deletes the font.
HFONT FaceFont(Face face, double sizePt, const Device& device) {
    const bool mono = face == Face::Mono || face == Face::MonoBold;
    const bool bold = face == Face::SansBold || face == Face::MonoBold;
    return CreateFontW(-int(std::lround(sizePt * device.scaleY)), 0, 0, 0,
                       bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                       mono ? L"DejaVu Sans Mono" : L"DejaVu Sans");
}

// Each advance is the difference between two rounded positions, so rounding errors do not add up.
// Three advances of 1.4 units from 0 end at 1.4, 2.8 and 4.2, rounded to 1, 3 and 4, and give 1, 2
// and 1. Rounding each alone would give 3 units in total instead of 4.
void DrawDeviceText(HDC dc, const Device& device, const Drawing& drawing) {
    const SetLine& line = drawing.text;
    // Each character's advance in device units, from the positions the metrics give.
    std::vector<INT> advances(line.text.size());
    double at = line.left;
    int device0 = DeviceX(device, at);
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        // advancesPt must have an entry for every UTF-16 unit of the text.
        at += line.advancesPt[i];
        const int next = DeviceX(device, at);
        advances[i] = next - device0;
        device0 = next;
    }
    HFONT font = FaceFont(drawing.face, drawing.sizePt, device);
    HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, ColourOf(drawing.colour));
    // The y given is the baseline, which relies on the text alignment set in DrawDevicePage. The
    // cast holds because wchar_t has 16 bits on Windows.
    ExtTextOutW(dc, DeviceX(device, line.left), DeviceY(device, line.baseline), 0, nullptr,
                reinterpret_cast<const wchar_t*>(line.text.c_str()), UINT(line.text.size()),
                advances.data());
    SelectObject(dc, previous);
    DeleteObject(font);
}

// Used for both the bitmap and the printer; only the device's scale and origin differ. The
// drawings are painted in the order they were recorded, so later ones cover earlier ones.
void DrawDevicePage(HDC dc, const Device& device, const DrawnPage& page) {
    RegisterFaces();
    // Without this each text would paint a box of background colour over the fills beneath it.
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    for (const Drawing& drawing : page.drawings) {
        switch (drawing.kind) {
        case Drawing::Kind::Line:
            DrawDeviceLine(dc, device, drawing);
            break;
        case Drawing::Kind::Fill: {
            HBRUSH brush = CreateSolidBrush(ColourOf(drawing.colour));
            for (const Box& box : drawing.boxes)
                FillDeviceBox(dc, device, box.x, box.y, box.w, box.h, brush);
            DeleteObject(brush);
            break;
        }
        case Drawing::Kind::Outline: {
            // The line inside the box: four bands of its width.
            HBRUSH brush = CreateSolidBrush(ColourOf(drawing.colour));
            // The bands lie within the box's own edges, so an outline does not grow the box.
            // FillDeviceBox keeps each band at least one unit thick.
            const double w = drawing.widthPt;
            for (const Box& box : drawing.boxes) {
                FillDeviceBox(dc, device, box.x, box.y, box.w, w, brush);
                FillDeviceBox(dc, device, box.x, box.y + box.h - w, box.w, w, brush);
                FillDeviceBox(dc, device, box.x, box.y, w, box.h, brush);
                FillDeviceBox(dc, device, box.x + box.w - w, box.y, w, box.h, brush);
            }
            DeleteObject(brush);
            break;
        }
        case Drawing::Kind::Text:
            DrawDeviceText(dc, device, drawing);
            break;
        }
    }
}

// The PNG writer's callback; context is the output string. The data is added at the end, so
// whatever the string already held stays in front.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

// Frees the handles on every way out of RenderGdiPng, including the early returns. The bitmap is
// deselected and the context deleted before the bitmap itself is deleted.
struct MemoryDc {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    ~MemoryDc() {
        if (dc != nullptr) {
            SelectObject(dc, previous);
            DeleteDC(dc);
        }
        if (bitmap != nullptr)
            DeleteObject(bitmap);
    }
};

} // namespace

std::string RenderGdiPng(const DrawnDocument& document, int dpi, int page, std::string& bytes) {
    // One page is treated as a range of one: page 2 gives first 2 and end 3. The page number is
    // not checked against the document here, so it must be valid.
    const std::size_t first = page == AllPages ? 0 : std::size_t(page);
    const std::size_t end = page == AllPages ? document.pages.size() : first + 1;
    const double scale = double(dpi) / 72;
    const PictureSize size =
        StackedPictureSize(document.widthPt, document.heightPt, end - first, dpi);
    // The size is judged before any bitmap is requested, and the refusal's text goes straight back
    // to the caller.
    if (std::string refusal = PictureRefusal(size); !refusal.empty())
        return refusal;
    const double width = size.width, height = size.height;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = -LONG(height); // top row first
    info.bmiHeader.biPlanes = 1;
    // With 32 bits a pixel, rows need no padding, so the loop below can walk the whole bitmap as
    // one run of four-byte pixels.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    MemoryDc memory;
    void* bits = nullptr;
    memory.dc = CreateCompatibleDC(nullptr);
    memory.bitmap = CreateDIBSection(memory.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory.dc == nullptr || memory.bitmap == nullptr || bits == nullptr)
        return "the picture could not be made (Windows error " + std::to_string(GetLastError()) +
               ")";
    memory.previous = SelectObject(memory.dc, memory.bitmap);
    Device ground = {scale, scale, 0, 0};
    HBRUSH grey = CreateSolidBrush(RGB(204, 204, 204));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // Grey goes over the whole picture first and stays visible in the gaps between the white
    // pages. The size is divided by the scale because FillDeviceBox multiplies by it again.
    FillDeviceBox(memory.dc, ground, 0, 0, width / scale, height / scale, grey);
    for (std::size_t i = first; i < end; ++i) {
        // Pages are stacked downwards with a gap between them, and the first one drawn starts at 0
        // whatever its number.
        const double top = double(i - first) * (document.heightPt + PageGapPt);
        FillDeviceBox(memory.dc, ground, 0, top, document.widthPt, document.heightPt, white);
        // The negative origin adds top to each y, so a page keeps its own coordinates wherever it
        // stands in the stack.
        DrawDevicePage(memory.dc, {scale, scale, 0, -top}, document.pages[i]);
    }
    DeleteObject(grey);
    DeleteObject(white);
    // GDI may hold drawing calls back in a batch; they must be finished before the bitmap's memory
    // is read directly.
    GdiFlush();
    // BGRX rows as RGB.
    const auto w = std::size_t(width), h = std::size_t(height);
    std::vector<uint8_t> rgb(w * h * 3);
    const auto* pixels = static_cast<const uint8_t*>(bits);
    for (std::size_t p = 0; p < w * h; ++p) {
        // The bitmap stores blue, green, red and an unused byte, while the PNG writer expects red
        // first: bytes 10, 20, 30, 0 become 30, 20, 10.
        rgb[p * 3] = pixels[p * 4 + 2];
        rgb[p * 3 + 1] = pixels[p * 4 + 1];
        rgb[p * 3 + 2] = pixels[p * 4];
    }
    if (stbi_write_png_to_func(AppendBytes, &bytes, int(w), int(h), 3, rgb.data(), int(w) * 3) == 0)
        return "the PNG could not be written";
    return {};
}

namespace {

// Call it straight after the failed call, before another can change the last error. The fallback
// keeps the code from being 0, which PrintGdiPages takes as success.
int LastErrorOr(int fallback) {
    const DWORD error = GetLastError();
    return error != 0 ? int(error) : fallback;
}

// The default printer's settings, turned to landscape for a page wider than high.
std::vector<BYTE> PrinterSettings(const std::wstring& name, bool landscape) {
    HANDLE printer = nullptr;
    // An empty result makes the caller open the printer with its own defaults, so the orientation
    // is then not set here.
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, nullptr))
        return {};
    std::vector<BYTE> settings;
    // With no buffer and mode 0 the call only gives the size needed. That can exceed
    // sizeof(DEVMODEW), as drivers add data of their own, hence a byte vector.
    const LONG size = DocumentPropertiesW(nullptr, printer, const_cast<wchar_t*>(name.c_str()),
                                          nullptr, nullptr, 0);
    if (size > 0) {
        settings.resize(std::size_t(size));
        auto* mode = reinterpret_cast<DEVMODEW*>(settings.data());
        if (DocumentPropertiesW(nullptr, printer, const_cast<wchar_t*>(name.c_str()), mode, nullptr,
                                DM_OUT_BUFFER) != IDOK) {
            settings.clear();
        } else {
            // The flag marks dmOrientation as a field in use; the value alone need not be heeded
            // by the driver.
            mode->dmFields |= DM_ORIENTATION;
            mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        }
    }
    ClosePrinter(printer);
    return settings;
}

} // namespace

std::string PrintGdiPages(const DrawnDocument& document, const char* title, int& code,
                          bool& noPrinter) {
    code = 0;
    noPrinter = false;
    DWORD length = 0;
    // The first call only reports the length, with the terminating zero counted; it stays 0 when
    // there is no default printer.
    GetDefaultPrinterW(nullptr, &length);
    std::wstring name(length, L'\0');
    if (length == 0 || !GetDefaultPrinterW(name.data(), &length)) {
        // The same code as the text printer's for no default printer.
        code = LastErrorOr(int(ERROR_FILE_NOT_FOUND));
        noPrinter = true;
        return "no printer is chosen as the default";
    }
    // Cuts the string at its terminating zero, which the reported length had included.
    name.resize(wcslen(name.c_str()));
    std::vector<BYTE> settings = PrinterSettings(name, document.widthPt > document.heightPt);
    HDC dc =
        CreateDCW(L"WINSPOOL", name.c_str(), nullptr,
                  settings.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(settings.data()));
    if (dc == nullptr) {
        code = LastErrorOr(int(ERROR_GEN_FAILURE));
        return "the printer could not be opened";
    }
    // Points to the printer's units, from the paper's corner rather than the printable area's.
    const Device device = {
        GetDeviceCaps(dc, LOGPIXELSX) / 72.0, GetDeviceCaps(dc, LOGPIXELSY) / 72.0,
        GetDeviceCaps(dc, PHYSICALOFFSETX) * 72.0 / GetDeviceCaps(dc, LOGPIXELSX),
        GetDeviceCaps(dc, PHYSICALOFFSETY) * 72.0 / GetDeviceCaps(dc, LOGPIXELSY)};
    // Each byte of the title is widened to one character, so only an ASCII title comes through
    // unchanged.
    const std::wstring docName(title, title + std::strlen(title));
    DOCINFOW info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = docName.c_str();
    // From here on code steers the rest: once it is not 0, no further page is started and EndDoc
    // is skipped.
    if (StartDocW(dc, &info) <= 0)
        code = LastErrorOr(int(ERROR_GEN_FAILURE));
    for (std::size_t i = 0; code == 0 && i < document.pages.size(); ++i) {
        if (StartPage(dc) <= 0) {
            code = LastErrorOr(int(ERROR_GEN_FAILURE));
            break;
        }
        DrawDevicePage(dc, device, document.pages[i]);
        if (EndPage(dc) <= 0)
            code = LastErrorOr(int(ERROR_GEN_FAILURE));
    }
    // The job is completed only if every page went through; a failure of EndDoc itself also counts
    // as an error.
    if (code == 0 && EndDoc(dc) <= 0)
        code = LastErrorOr(int(ERROR_GEN_FAILURE));
    // Drops the job after a failure. The device context is deleted in either case, and after the
    // abort.
    if (code != 0)
        AbortDoc(dc);
    DeleteDC(dc);
    return code == 0 ? std::string() : "the printer refused the pages";
}
