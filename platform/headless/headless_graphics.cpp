// The headless graphics display: opens at will, counts its use, writes the surface as PNG.
#include "platform/headless/headless_graphics.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/graphics.h"
#include "platform/pcx.h"

namespace {

struct {
    bool failing = false;
    int openCount = 0;
    int closeCount = 0;
} headlessGraphics = {};

int OpenDisplay() {
    if (headlessGraphics.failing)
        return GraphicsResult::NotDetected;
    ++headlessGraphics.openCount;
    return GraphicsResult::Ok;
}

void CloseDisplay() {
    ++headlessGraphics.closeCount;
}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

} // namespace

void InstallHeadlessGraphics() {
    headlessGraphics = {};
    GraphicsHooks hooks;
    hooks.open = OpenDisplay;
    hooks.close = CloseDisplay;
    InstallGraphics(hooks);
    InitPcxKit();
}

void HeadlessFailGraphicsInit(bool failing) {
    headlessGraphics.failing = failing;
}
int HeadlessGraphicsOpenCount() {
    return headlessGraphics.openCount;
}
int HeadlessGraphicsCloseCount() {
    return headlessGraphics.closeCount;
}

int WriteSurfacePng(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return errno;
    std::vector<uint8_t> rgb(std::size_t(SurfaceWidth) * SurfaceHeight * 3);
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x) {
            Rgb color = EgaPalette[PixelAt(x, y)];
            std::size_t at = (std::size_t(y) * SurfaceWidth + std::size_t(x)) * 3;
            rgb[at] = color.r;
            rgb[at + 1] = color.g;
            rgb[at + 2] = color.b;
        }
    int result = -1;
    {
        PngWriter writer;
        writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (writer.png != nullptr)
            writer.info = png_create_info_struct(writer.png);
        // libpng reports its errors by longjmp; nothing here needs unwinding past this point.
        if (writer.info != nullptr && setjmp(png_jmpbuf(writer.png)) == 0) {
            png_init_io(writer.png, file);
            png_set_IHDR(writer.png, writer.info, SurfaceWidth, SurfaceHeight, 8,
                         PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                         PNG_FILTER_TYPE_DEFAULT);
            png_write_info(writer.png, writer.info);
            for (int y = 0; y < SurfaceHeight; ++y)
                png_write_row(writer.png, &rgb[std::size_t(y) * SurfaceWidth * 3]);
            png_write_end(writer.png, writer.info);
            result = 0;
        }
    }
    if (std::fclose(file) != 0 && result == 0)
        result = errno;
    return result;
}

std::string SurfaceRegionText(int x1, int y1, int x2, int y2) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x)
            text += Digits[PixelAt(x, y)];
        text += '\n';
    }
    return text;
}
