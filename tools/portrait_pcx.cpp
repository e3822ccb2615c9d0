// ZSoft PCX encoding of 16-colour pictures as 4 bit planes.
#include "tools/portrait_pcx.h"

#include <cerrno>
#include <cstdio>

namespace {

// Turns a picture of colour indices into run-length encoded PCX bytes and writes them to disk.
// EncodePcx starts from the header, then takes each row plane by plane, packing one bit per pixel
// and compressing the result onto the end. The plane line length goes into the header and also
// sizes the packed lines, so both must come from PcxBytesPerPlaneLine. The whole file is built in
// memory before anything is opened.
constexpr int PlaneCount = 4;
constexpr int MaxRun = 63;
constexpr uint8_t RunMark = 0xC0;

// Low byte first: 640 is 0x0280 and is stored as 0x80, 0x02.
void PutWord(std::vector<uint8_t>& out, size_t at, int value) {
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t((value >> 8) & 0xFF);
}

std::vector<uint8_t> BuildHeader(const IndexedPicture& picture) {
    std::vector<uint8_t> header(PcxHeaderSize, 0);
    header[0] = 10; // ZSoft
    header[1] = 5;  // version 3.0 and later
    header[2] = 1;  // run-length encoding
    header[3] = 1;  // bits per pixel in each plane
    // The corner is inclusive, so a width of 160 is stored as 159; the opposite corner stays at
    // the zeros the header was filled with.
    PutWord(header, 8, picture.width - 1);
    PutWord(header, 10, picture.height - 1);
    PutWord(header, 12, 640);
    PutWord(header, 14, 350);
    for (size_t i = 0; i < PortraitPalette.size(); ++i) {
        header[16 + 3 * i] = PortraitPalette[i].r;
        header[17 + 3 * i] = PortraitPalette[i].g;
        header[18 + 3 * i] = PortraitPalette[i].b;
    }
    header[65] = PlaneCount;
    PutWord(header, 66, PcxBytesPerPlaneLine(picture.width));
    PutWord(header, 68, 1); // colour palette
    PutWord(header, 70, 640);
    PutWord(header, 72, 350);
    return header;
}

// One plane of one row as packed bits, padded with zero bits.
std::vector<uint8_t> PackPlaneLine(const IndexedPicture& picture, int row, int plane) {
    std::vector<uint8_t> line(size_t(PcxBytesPerPlaneLine(picture.width)), 0);
    const uint8_t* pixels = picture.pixels.data() + size_t(row) * size_t(picture.width);
    // Pixel 10 lands in byte 1 under the mask 0x80 >> 2 = 0x20.
    for (int x = 0; x < picture.width; ++x)
        if ((pixels[x] >> plane) & 1)
            line[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    return line;
}

void AppendRuns(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
    size_t at = 0;
    while (at < line.size()) {
        uint8_t value = line[at];
        size_t run = 1;
        // The count has only the six low bits, so 70 equal bytes become runs of 63 and 7.
        while (at + run < line.size() && line[at + run] == value && run < MaxRun)
            ++run;
        // A lone byte with both high bits set would read as a run count.
        if (run > 1 || (value & RunMark) == RunMark)
            out.push_back(uint8_t(RunMark | run));
        out.push_back(value);
        at += run;
    }
}

} // namespace

// A width of 161 needs 21 bytes and is rounded up to 22.
int PcxBytesPerPlaneLine(int width) {
    int bytes = (width + 7) / 8;
    return bytes + (bytes & 1);
}

std::vector<uint8_t> EncodePcx(const IndexedPicture& picture) {
    std::vector<uint8_t> out = BuildHeader(picture);
    for (int row = 0; row < picture.height; ++row)
        for (int plane = 0; plane < PlaneCount; ++plane)
            AppendRuns(out, PackPlaneLine(picture, row, plane));
    return out;
}

int WritePcxFile(const std::string& path, const IndexedPicture& picture) {
    std::vector<uint8_t> bytes = EncodePcx(picture);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return errno;
    // Cleared so that a short write which sets no errno is told apart and reported as EIO.
    errno = 0;
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    int error = written == bytes.size() ? 0 : (errno != 0 ? errno : EIO);
    // Closing flushes buffered bytes, so it can fail after a full fwrite; an earlier write error
    // is kept.
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    return error;
}
