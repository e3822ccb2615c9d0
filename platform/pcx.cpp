// The PCX display: a ZSoft PCX decoder writing onto the graphics surface, and the toolkit's
// display type and video mode around it.
#include "platform/pcx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/graphics.h"

namespace {

inline constexpr int NoDisplayType = -1;
inline constexpr int LastKnownDisplayType = 21;
inline constexpr std::size_t HeaderSize = 128;
// Far beyond any picture that fits the screen; keeps a giant file from being read whole.
inline constexpr std::size_t FileReadLimit = std::size_t(64) << 20;

struct {
    int displayType = NoDisplayType;
} kit = {};

struct PcxHeader {
    int width = 0;
    int height = 0;
    int planes = 0;
    int bitsPerPixel = 0;
    int bytesPerLine = 0;
};

int Le16(std::span<const uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

// The header's fields checked against what a 16-colour picture can hold, before any write.
int ReadHeader(std::span<const uint8_t> file, PcxHeader& header) {
    if (file.empty())
        return PcxResult::CannotRead;
    if (file[0] != 10)
        return PcxResult::NotPcx;
    if (file.size() < HeaderSize)
        return PcxResult::CannotRead;
    if (file[2] != 1)
        return PcxResult::NotPcx;
    int xMin = Le16(file, 4), yMin = Le16(file, 6), xMax = Le16(file, 8), yMax = Le16(file, 10);
    if (xMax < xMin || yMax < yMin)
        return PcxResult::NotPcx;
    header.width = xMax - xMin + 1;
    header.height = yMax - yMin + 1;
    header.bitsPerPixel = file[3];
    header.planes = file[65];
    header.bytesPerLine = Le16(file, 66);
    bool planar = header.planes == 4 && header.bitsPerPixel == 1;
    bool packed = header.planes == 1 && header.bitsPerPixel == 4;
    if (!planar && !packed)
        return PcxResult::NotPcx;
    if (header.bytesPerLine * 8 < header.width * header.bitsPerPixel)
        return PcxResult::NotPcx;
    return PcxResult::Ok;
}

// The run-length coded byte stream after the header: a byte with its two top bits set
// repeats the next byte (its low six bits) times.
struct RleReader {
    std::span<const uint8_t> data;
    std::size_t pos = HeaderSize;
    int repeat = 0;
    uint8_t value = 0;
};

// Decodes the next n bytes of the stream into out; false when the data ends first. A run
// may go on into the next row, as some writers let it.
bool DecodeBytes(RleReader& reader, uint8_t* out, std::size_t n) {
    const uint8_t* data = reader.data.data();
    const std::size_t size = reader.data.size();
    // Kept in locals: the stores through out could otherwise change the reader's fields.
    std::size_t pos = reader.pos;
    std::size_t repeat = std::size_t(reader.repeat);
    uint8_t value = reader.value;
    std::size_t i = 0;
    while (i < n) {
        if (repeat == 0) {
            if (pos >= size)
                break;
            uint8_t code = data[pos++];
            if (code < 0xC0) {
                out[i++] = code;
                continue;
            }
            if (pos >= size)
                break;
            repeat = code & 0x3F;
            value = data[pos++];
        }
        std::size_t end = i + std::min(repeat, n - i);
        repeat -= end - i;
        while (i < end)
            out[i++] = value;
    }
    reader.pos = pos;
    reader.repeat = int(repeat);
    reader.value = value;
    return i == n;
}

// Eight pixels of one plane byte as eight bytes in screen order, each holding its bit as 1.
constexpr std::array<uint64_t, 256> MakeSpreadBits() {
    std::array<uint64_t, 256> table = {};
    for (int value = 0; value < 256; ++value) {
        std::array<uint8_t, 8> pixels = {};
        for (int bit = 0; bit < 8; ++bit)
            pixels[size_t(bit)] = uint8_t((value >> (7 - bit)) & 1);
        table[size_t(value)] = std::bit_cast<uint64_t>(pixels);
    }
    return table;
}
inline constexpr std::array<uint64_t, 256> SpreadBits = MakeSpreadBits();

// One decoded row of four bit planes onto the screen row; only pixels of the picture that
// fall on the screen are written.
void WritePlanarRow(const PcxHeader& header, const uint8_t* planes, int left, uint8_t* row) {
    const int stride = header.bytesPerLine;
    for (int column = 0; column * 8 < header.width; ++column) {
        int firstX = left + column * 8;
        if (firstX >= SurfaceWidth)
            return;
        uint8_t p0 = planes[column], p1 = planes[stride + column];
        uint8_t p2 = planes[2 * stride + column], p3 = planes[3 * stride + column];
        if (column * 8 + 8 <= header.width && firstX >= 0 && firstX + 8 <= SurfaceWidth) {
            uint64_t pixels =
                SpreadBits[p0] | SpreadBits[p1] << 1 | SpreadBits[p2] << 2 | SpreadBits[p3] << 3;
            std::memcpy(row + firstX, &pixels, 8);
            continue;
        }
        for (int bit = 0; bit < 8; ++bit) {
            int px = column * 8 + bit, screenX = firstX + bit;
            if (px >= header.width || screenX < 0 || screenX >= SurfaceWidth)
                continue;
            int shift = 7 - bit;
            row[screenX] = uint8_t((p0 >> shift & 1) | (p1 >> shift & 1) << 1 |
                                   (p2 >> shift & 1) << 2 | (p3 >> shift & 1) << 3);
        }
    }
}

// One decoded row of 4-bit pixels, two to a byte, onto the screen row.
void WritePackedRow(const PcxHeader& header, const uint8_t* bytes, int left, uint8_t* row) {
    for (int px = 0; px < header.width; ++px) {
        int screenX = left + px;
        if (screenX >= SurfaceWidth)
            return;
        if (screenX < 0)
            continue;
        uint8_t byte = bytes[px / 2];
        row[screenX] = uint8_t(px % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
}

struct {
    std::vector<uint8_t> row; // one decoded row, all planes, kept between pictures
} decoder = {};

} // namespace

int DecodePcx(std::span<const uint8_t> file, int x, int y) {
    PcxHeader header;
    if (int result = ReadHeader(file, header); result != PcxResult::Ok)
        return result;
    SurfaceRows& surface = GraphicsSurface();
    int left = x & ~7;
    RleReader reader{file};
    std::size_t rowBytes = std::size_t(header.planes) * std::size_t(header.bytesPerLine);
    decoder.row.resize(rowBytes);
    for (int row = 0; row < header.height; ++row) {
        // Rows off the screen are decoded all the same: a damaged file is damaged anywhere.
        if (!DecodeBytes(reader, decoder.row.data(), rowBytes))
            return PcxResult::CannotRead;
        int screenY = y + row;
        if (screenY < 0 || screenY >= SurfaceHeight)
            continue;
        if (header.planes == 4)
            WritePlanarRow(header, decoder.row.data(), left, surface[screenY].data());
        else
            WritePackedRow(header, decoder.row.data(), left, surface[screenY].data());
    }
    return PcxResult::Ok;
}

void InitPcxKit() {
    kit.displayType = NoDisplayType;
}

int SelectDisplayType(int type) {
    if (type < 0 || type > LastKnownDisplayType)
        return PcxResult::NoDisplayType;
    kit.displayType = type;
    return PcxResult::Ok;
}

int SetPcxVideoMode(int mode) {
    if (mode == 0) {
        CloseGraphics();
        return PcxResult::Ok;
    }
    if (mode != 1)
        return PcxResult::WrongMode;
    if (kit.displayType == NoDisplayType)
        return PcxResult::NoDisplayType;
    if (kit.displayType != PcxEgaDisplayType)
        return PcxResult::WrongMode;
    if (!GraphicsOpen() && InitGraphics() != GraphicsResult::Ok)
        return PcxResult::WrongMode;
    return PcxResult::Ok;
}

int ReadPcxFile(const char* name, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FileHandle file;
    // A FIFO or a device in a portrait's place is refused, never waited on.
    if (OpenFile(file, name, FileAccess::Read) != IoOk)
        return PcxResult::CannotOpen;
    IoResult result = ReadWholeFile(file, bytes, int64_t(FileReadLimit), OversizedFile::Cut);
    IoResult closed = CloseFile(file);
    if (result != IoOk || closed != IoOk)
        return PcxResult::CannotRead;
    return PcxResult::Ok;
}

int PcxPictureSize(std::span<const uint8_t> file, int& width, int& height) {
    PcxHeader header;
    if (int result = ReadHeader(file, header); result != PcxResult::Ok)
        return result;
    width = header.width;
    height = header.height;
    return PcxResult::Ok;
}

int DisplayPcxFile(const char* name, int x, int y) {
    if (kit.displayType == NoDisplayType)
        return PcxResult::NoDisplayType;
    if (kit.displayType != PcxEgaDisplayType || !GraphicsOpen())
        return PcxResult::WrongMode;
    std::vector<uint8_t> bytes;
    if (int result = ReadPcxFile(name, bytes); result != PcxResult::Ok)
        return result;
    return DecodePcx(bytes, x, y);
}
