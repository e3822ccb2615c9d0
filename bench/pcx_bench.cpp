// The PCX display of one portrait-sized picture (160 x 160, 4 planes): the decode against a
// plain copy of the same pixels into the surface, and the whole file display against a plain
// read of the same file, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_graphics.h"
#include "platform/pcx.h"

namespace {

// Two benchmarks share one synthetic picture, which EncodeSample turns into a PCX file in memory
// from the colours of SampleColor. The first decodes those bytes directly and compares that with
// copying ready pixels row by row; the second writes them to a temporary file and compares the
// display with reading it. Within a pass the operation comes first and its baseline second, and
// only the operation's time is reported. Side has to stay a multiple of 8, because a plane holds
// eight pixels in a byte.
constexpr int Side = 160, BytesPerLine = Side / 8, Left = 160, Top = 170;

// A picture with the mix of long runs and busy detail a drawn face has.
uint8_t SampleColor(int x, int y) {
    int dx = x - Side / 2, dy = y - Side / 2;
    // Outside a disc of radius 70 around (80, 80) the colour is 15, which gives the long runs.
    if (dx * dx + dy * dy > 70 * 70)
        return 15;
    // These patches change colour from pixel to pixel and break the runs. At (80, 80), 26 + 16 =
    // 42 is divisible by 7, and 1600 % 16 gives colour 0.
    if ((x / 3 + y / 5) % 7 == 0)
        return uint8_t((x * 13 + y * 7) % 16);
    // The rest lies in bands 40 rows high, with colours 6 to 9 from top to bottom.
    return uint8_t(6 + (y / 40));
}

void AppendRun(std::vector<uint8_t>& out, uint8_t value, int count) {
    while (count > 0) {
        int n = std::min(count, 63);
        // A byte with both top bits set is read as a count, so a value from 0xC0 up needs a count
        // even when it stands alone: one 0xFF becomes C1 FF, while one 0x0F stays 0F. The count
        // has six bits, so 100 equal bytes are split into runs of 63 and 37.
        if (n > 1 || value >= 0xC0)
            out.push_back(uint8_t(0xC0 | n));
        out.push_back(value);
        count -= n;
    }
}

std::vector<uint8_t> EncodeSample() {
    std::vector<uint8_t> file(128, 0);
    file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 1;
    // Only the low bytes of the right and bottom edges are set, so Side may not exceed 256.
    file[8] = Side - 1, file[10] = Side - 1, file[65] = 4, file[66] = BytesPerLine;
    for (int y = 0; y < Side; ++y)
        for (int plane = 0; plane < 4; ++plane) {
            std::vector<uint8_t> line(BytesPerLine, 0);
            // The leftmost pixel takes the highest bit: x = 10 sets 0x20 in byte 1.
            for (int x = 0; x < Side; ++x)
                if ((SampleColor(x, y) >> plane) & 1)
                    line[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            // Each plane of each row is encoded separately, so no run crosses from one into the
            // next.
            for (size_t i = 0; i < line.size();) {
                size_t j = i;
                while (j < line.size() && line[j] == line[i])
                    ++j;
                AppendRun(file, line[i], int(j - i));
                i = j;
            }
        }
    return file;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DecodePortrait(benchmark::State& state) {
    InstallHeadless();
    InstallHeadlessGraphics();
    std::vector<uint8_t> file = EncodeSample();
    std::vector<uint8_t> pixels(size_t(Side) * Side);
    // The pixels are laid out before the loop so that the baseline times the copying alone.
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            pixels[size_t(y * Side + x)] = SampleColor(x, y);
    double decode = 0, copy = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DecodePcx(file, Left, Top));
        double seconds = Seconds(start);
        decode += seconds;
        state.SetIterationTime(seconds);
        start = std::chrono::steady_clock::now();
        for (int y = 0; y < Side; ++y)
            std::memcpy(&GraphicsSurface()[size_t(Top + y)][Left], &pixels[size_t(y * Side)], Side);
        benchmark::ClobberMemory();
        copy += Seconds(start);
    }
    state.counters["vs_pixel_copy"] = copy > 0 ? decode / copy : 0;
}

void BM_DisplayPortraitFile(benchmark::State& state) {
    InstallHeadless();
    InstallHeadlessGraphics();
    // The display type is selected before the graphics start.
    SelectDisplayType(PcxEgaDisplayType);
    InitGraphics();
    std::string dir = (std::filesystem::temp_directory_path() / "pcx-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::string path = dir + "/r11.pcx";
    std::vector<uint8_t> file = EncodeSample();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // The extra byte makes fread ask for more than the file holds, so it reads up to the end of
    // the file.
    std::vector<uint8_t> buffer(file.size() + 1);
    double display = 0, read = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DisplayPcxFile(path.c_str(), Left, Top));
        double seconds = Seconds(start);
        display += seconds;
        state.SetIterationTime(seconds);
        start = std::chrono::steady_clock::now();
        std::FILE* raw = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), raw));
        if (std::fclose(raw) != 0)
            state.SkipWithError("the baseline's file did not close");
        // Taken after fclose, so the baseline includes opening and closing the file.
        read += Seconds(start);
    }
    state.counters["vs_file_read"] = read > 0 ? display / read : 0;
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_DecodePortrait)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayPortraitFile)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
