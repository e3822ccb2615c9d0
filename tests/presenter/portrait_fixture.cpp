// Stand-in portraits: a series band over a position colour, as real PCX files.
#include "tests/presenter/portrait_fixture.h"

#include <cerrno>
#include <cstdio>

#include "presenter/series_layout.h"

namespace {

// Low byte first: 149 is stored as 0x95, 0x00. Nothing is appended, so out must already hold both
// bytes.
void PutLe16(std::vector<uint8_t>& out, std::size_t at, int value) {
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t(value >> 8);
}

// One plane line, run-length coded: runs of at most 63, and any byte of the form 11xxxxxx
// always as a run so it is not taken for a count.
void AppendRle(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
    // A line of 150 set pixels is 18 bytes of 0xFF, one 0xFC and a padding 0, and comes out as D2
    // FF C1 FC 00.
    for (std::size_t i = 0; i < line.size();) {
        std::size_t run = 1;
        while (i + run < line.size() && line[i + run] == line[i] && run < 63)
            ++run;
        if (run > 1 || (line[i] & 0xC0) == 0xC0)
            out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
}

} // namespace

std::vector<uint8_t> EncodeBandedPcx(int width, int height, uint8_t bandColor, uint8_t color) {
    // Rounded up to whole bytes, then to an even count: 150 pixels need 19 bytes and get 20.
    int bytesPerLine = ((width + 7) / 8 + 1) & ~1;
    std::vector<uint8_t> out(128, 0);
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = 1;
    // The header holds the last column and row, not the sizes, so 150 is stored as 149.
    PutLe16(out, 8, width - 1);
    PutLe16(out, 10, height - 1);
    out[65] = 4;
    PutLe16(out, 66, bytesPerLine);
    out[68] = 1;
    for (int y = 0; y < height; ++y) {
        uint8_t pixel = y < FixtureBandRows ? bandColor : color;
        // Each plane carries one bit of the colour: 9 sets bits in planes 0 and 3 and leaves 1 and
        // 2 zero.
        for (int plane = 0; plane < 4; ++plane) {
            std::vector<uint8_t> line(std::size_t(bytesPerLine), 0);
            for (int x = 0; x < width; ++x)
                if ((pixel >> plane) & 1)
                    line[std::size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            AppendRle(out, line);
        }
    }
    return out;
}

int WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return errno;
    bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed even after a failed write, and its result counts because buffered bytes may reach the
    // disk only now.
    int closed = std::fclose(file);
    return written && closed == 0 ? 0 : EIO;
}

int WriteFixturePortraits() {
    for (int series = 1; series <= SeriesCount; ++series)
        for (int position = 1; position <= SeriesPortraits; ++position) {
            auto bytes = EncodeBandedPcx(FixtureSize, FixtureSize, SeriesColor(series),
                                         PositionColor(position));
            // Stops at the first failure; portraits written before it stay in the directory.
            if (int error = WriteFileBytes(PortraitFileName(series, position), bytes))
                return error;
        }
    return 0;
}
