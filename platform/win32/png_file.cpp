// PNG pictures with no library, for the Windows build's tests: the pixels in stored
// (uncompressed) deflate blocks, which every PNG reader takes.
#include "platform/headless/png_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the whole PNG in memory and writes it to disk in one go. WritePngFile checks the sizes,
// Scanlines puts a filter byte before each pixel row, StoredZlib wraps the rows uncompressed, and
// PutChunk frames the result as the one IDAT chunk between IHDR and IEND. Two checksums are kept
// apart: CRC-32 over each chunk, Adler-32 over the unpacked rows. This table, worked out at
// compile time, lets Crc32 take a byte at a step instead of a bit.
constexpr std::array<uint32_t, 256> CrcTable = [] {
    std::array<uint32_t, 256> table = {};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

uint32_t Crc32(const uint8_t* bytes, std::size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = CrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Both sums are reduced at every byte, so neither can overflow. The single byte 1 gives a = 2 and
// b = 2, hence 0x00020002; no bytes give 1.
uint32_t Adler32(const Bytes& bytes) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigEndian(out, uint32_t(data.size()));
    // Taken after the length is written, because the CRC covers the chunk's type and data but not
    // its length.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// Each row: filter type 0, then its pixels.
Bytes Scanlines(int width, int height, std::size_t pixelBytes, const Bytes& pixels) {
    std::size_t rowBytes = std::size_t(width) * pixelBytes;
    Bytes raw;
    raw.reserve(std::size_t(height) * (1 + rowBytes));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        auto row = pixels.begin() + std::ptrdiff_t(std::size_t(y) * rowBytes);
        raw.insert(raw.end(), row, row + std::ptrdiff_t(rowBytes));
    }
    return raw;
}

Bytes StoredZlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty input still gets its final block. A block's length has
    // 16 bits: 70000 bytes become blocks of 65535 and 4465.
    do {
        std::size_t part = std::min<std::size_t>(raw.size() - at, 65535);
        bool last = at + part == raw.size();
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, then its complement: 4465 (0x1171) is written 71 11 8E
        // EE.
        out.insert(out.end(), {uint8_t(part), uint8_t(part >> 8), uint8_t(~part & 0xFF),
                               uint8_t((~part >> 8) & 0xFF)});
        out.insert(out.end(), raw.begin() + std::ptrdiff_t(at),
                   raw.begin() + std::ptrdiff_t(at + part));
        at += part;
    } while (at < raw.size());
    PutBigEndian(out, Adler32(raw));
    return out;
}

} // namespace

// Returns 0, an errno value, or -1 for a bad size or too few pixels, found before the file is
// opened. Pixels beyond the picture are ignored.
int WritePngFile(const std::string& path, int width, int height, bool alpha,
                 const std::vector<uint8_t>& pixels) {
    std::size_t pixelBytes = alpha ? 4 : 3;
    if (width <= 0 || height <= 0 ||
        pixels.size() < std::size_t(width) * std::size_t(height) * pixelBytes)
        return -1;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return errno;
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    // 8 bits a channel, RGB (2) or RGBA (6), no interlace.
    header.insert(header.end(), {8, uint8_t(alpha ? 6 : 2), 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(Scanlines(width, height, pixelBytes, pixels)));
    PutChunk(png, "IEND", {});
    int result = std::fwrite(png.data(), 1, png.size(), file) == png.size() ? 0 : errno;
    // Buffered bytes may reach the disk only here, so a failed close counts too, but an earlier
    // error is kept.
    if (std::fclose(file) != 0 && result == 0)
        result = errno;
    return result;
}
