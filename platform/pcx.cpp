// The PCX display: a ZSoft PCX decoder writing onto the graphics surface, and the toolkit's
// display type and video mode around it.
#include "platform/pcx.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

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

bool NextDecodedByte(RleReader& reader, uint8_t& out) {
    while (reader.repeat == 0) {
        if (reader.pos >= reader.data.size())
            return false;
        uint8_t code = reader.data[reader.pos++];
        if ((code & 0xC0) != 0xC0) {
            out = code;
            return true;
        }
        if (reader.pos >= reader.data.size())
            return false;
        reader.repeat = code & 0x3F;
        reader.value = reader.data[reader.pos++];
    }
    --reader.repeat;
    out = reader.value;
    return true;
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

// One decoded byte of plane `plane` at byte `column` of a row: 8 pixels of one bit plane,
// or 2 pixels of 4 bits. Plane 0 replaces what the screen held, later planes add their bit.
void WriteDecodedByte(const PcxHeader& header, int left, int screenY, int plane, int column,
                      uint8_t byte, SurfaceRows& surface) {
    auto& row = surface[screenY];
    if (header.bitsPerPixel == 1) {
        int firstX = left + column * 8;
        if (column * 8 + 8 <= header.width && firstX >= 0 && firstX + 8 <= SurfaceWidth) {
            uint64_t pixels = SpreadBits[byte] << plane;
            if (plane != 0) {
                uint64_t held = 0;
                std::memcpy(&held, &row[firstX], 8);
                pixels |= held;
            }
            std::memcpy(&row[firstX], &pixels, 8);
            return;
        }
        for (int bit = 0; bit < 8; ++bit) {
            int px = column * 8 + bit, screenX = left + px;
            if (px >= header.width || screenX < 0 || screenX >= SurfaceWidth)
                continue;
            uint8_t value = uint8_t(((byte >> (7 - bit)) & 1) << plane);
            row[screenX] = plane == 0 ? value : uint8_t(row[screenX] | value);
        }
        return;
    }
    for (int half = 0; half < 2; ++half) {
        int px = column * 2 + half, screenX = left + px;
        if (px >= header.width || screenX < 0 || screenX >= SurfaceWidth)
            continue;
        row[screenX] = uint8_t(half == 0 ? byte >> 4 : byte & 0x0F);
    }
}

} // namespace

int DecodePcx(std::span<const uint8_t> file, int x, int y) {
    PcxHeader header;
    if (int result = ReadHeader(file, header); result != PcxResult::Ok)
        return result;
    SurfaceRows& surface = GraphicsSurface();
    int left = x & ~7;
    RleReader reader{file};
    for (int row = 0; row < header.height; ++row) {
        // Rows off the screen are decoded all the same: a damaged file is damaged anywhere.
        int screenY = y + row;
        bool visible = screenY >= 0 && screenY < SurfaceHeight;
        for (int plane = 0; plane < header.planes; ++plane) {
            for (int column = 0; column < header.bytesPerLine; ++column) {
                uint8_t byte = 0;
                if (!NextDecodedByte(reader, byte))
                    return PcxResult::CannotRead;
                if (visible)
                    WriteDecodedByte(header, left, screenY, plane, column, byte, surface);
            }
        }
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

int DisplayPcxFile(const char* name, int x, int y) {
    if (kit.displayType == NoDisplayType)
        return PcxResult::NoDisplayType;
    if (kit.displayType != PcxEgaDisplayType || !GraphicsOpen())
        return PcxResult::WrongMode;
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return PcxResult::CannotOpen;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> chunk(65536);
    bool failed = false;
    while (bytes.size() < FileReadLimit) {
        std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + long(got));
        if (got < chunk.size()) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed)
        return PcxResult::CannotRead;
    return DecodePcx(bytes, x, y);
}
