// PNG files from the in-memory encoder, a failing write reported by its errno.
#include "platform/headless/png_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/png_encoder.h"

// Encodes the whole picture in memory before opening the file, so a failed encoding leaves an
// existing file untouched.
int WritePngFile(const std::string& path, int width, int height, bool alpha,
                 const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> png;
    if (!EncodePng(width, height, alpha, pixels, png))
        return -1;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return errno;
    int result = 0;
    // EIO stands in when a short write left errno at 0, which would read as success.
    if (std::fwrite(png.data(), 1, png.size(), file) != png.size())
        result = errno != 0 ? errno : EIO;
    // Closing flushes buffered bytes and can fail by itself; an earlier write error is kept.
    if (std::fclose(file) != 0 && result == 0)
        result = errno;
    return result;
}
