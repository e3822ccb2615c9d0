// The PNG encoder over stb_image_write, the same on every system.
#include "platform/png_encoder.h"

// The encoder is compiled here and kept to this file; it writes through the callback below.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

void PutBytes(void* context, void* data, int size) {
    auto* png = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    png->insert(png->end(), bytes, bytes + size);
}

} // namespace

bool EncodePng(int width, int height, bool alpha, const std::vector<uint8_t>& pixels,
               std::vector<uint8_t>& png) {
    const int pixelBytes = alpha ? 4 : 3;
    png.clear();
    if (width <= 0 || height <= 0 ||
        pixels.size() < std::size_t(width) * std::size_t(height) * std::size_t(pixelBytes))
        return false;
    return stbi_write_png_to_func(PutBytes, &png, width, height, pixelBytes, pixels.data(),
                                  width * pixelBytes) != 0;
}
