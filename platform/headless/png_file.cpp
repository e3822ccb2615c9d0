// The PNG writer over stb_image_write, the same on every system.
#include "platform/headless/png_file.h"

#include <cerrno>
#include <cstdio>

// The encoder is compiled here and kept to this file; it writes through the callback below,
// so a failing write reports its errno.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

struct PngOutput {
    std::FILE* file = nullptr;
    int error = 0;
};

void PutBytes(void* context, void* data, int size) {
    auto* out = static_cast<PngOutput*>(context);
    if (out->error == 0 && std::fwrite(data, 1, std::size_t(size), out->file) != std::size_t(size))
        out->error = errno != 0 ? errno : EIO;
}

} // namespace

int WritePngFile(const std::string& path, int width, int height, bool alpha,
                 const std::vector<uint8_t>& pixels) {
    const int pixelBytes = alpha ? 4 : 3;
    if (width <= 0 || height <= 0 ||
        pixels.size() < std::size_t(width) * std::size_t(height) * std::size_t(pixelBytes))
        return -1;
    PngOutput out{std::fopen(path.c_str(), "wb")};
    if (out.file == nullptr)
        return errno;
    int encoded = stbi_write_png_to_func(PutBytes, &out, width, height, pixelBytes, pixels.data(),
                                         width * pixelBytes);
    int result = out.error != 0 ? out.error : encoded != 0 ? 0 : -1;
    if (std::fclose(out.file) != 0 && result == 0)
        result = errno;
    return result;
}
