// The PNG writer over libpng.
#include "platform/headless/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>

namespace {

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

} // namespace

int WritePngFile(const std::string& path, int width, int height, bool alpha,
                 const std::vector<uint8_t>& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return errno;
    std::size_t rowBytes = std::size_t(width) * (alpha ? 4 : 3);
    int result = -1;
    {
        PngWriter writer;
        writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (writer.png != nullptr)
            writer.info = png_create_info_struct(writer.png);
        // libpng reports its errors by longjmp; nothing here needs unwinding past this point.
        // libpng reports its errors only by jumping back here.
        if (writer.info != nullptr &&
            setjmp(png_jmpbuf(writer.png)) == 0) { // NOLINT(cert-err52-cpp)
            png_init_io(writer.png, file);
            png_set_IHDR(writer.png, writer.info, png_uint_32(width), png_uint_32(height), 8,
                         alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(writer.png, writer.info);
            for (int y = 0; y < height; ++y)
                png_write_row(writer.png, &pixels[std::size_t(y) * rowBytes]);
            png_write_end(writer.png, writer.info);
            result = 0;
        }
    }
    if (std::fclose(file) != 0 && result == 0)
        result = errno;
    return result;
}
