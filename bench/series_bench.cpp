// One main-round series put on the screen as the presenter does it (eight portraits read
// from disk and decoded, grid, instructions, labels) against copying the same eight files'
// bytes in memory; and each of the 48 portraits decoded on its own, the figure that
// bench/pcx_vs_pillow.py compares with Pillow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_graphics.h"
#include "platform/pcx.h"
#include "presenter/screens.h"
#include "presenter/series_layout.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The graphics screen on, the demo portraits' folder as the working directory, and the
// bytes of all 48 files by series and position; false (and the benchmark skipped) when the
// portraits have not been built.
bool PrepareSeries(benchmark::State& state, std::vector<std::vector<uint8_t>>& files) {
    InstallHeadless();
    InstallHeadlessGraphics();
    SelectDisplayType(PcxEgaDisplayType);
    InitGraphics();
    std::error_code error;
    std::filesystem::current_path(TAV_STAGE_DIR, error);
    for (int series = 1; series <= SeriesCount && !error; ++series)
        for (int position = 1; position <= SeriesPortraits; ++position)
            files.push_back(FileBytes(PortraitFileName(series, position)));
    for (const auto& file : files)
        if (file.empty()) {
            state.SkipWithError("the demo portraits are not built (target tav_portraits)");
            return false;
        }
    return !files.empty();
}

void BM_MainSeriesScreen(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> files;
    if (!PrepareSeries(state, files))
        return;
    std::vector<uint8_t> copy(64 << 10);
    SeriesMarks marks = {PortraitMark::Liked, PortraitMark::Disliked};
    double draw = 0, baseline = 0;
    int series = 1;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!DrawMainSeries(series))
            state.SkipWithError("a portrait was not shown");
        DrawMainLabels(marks, 0);
        benchmark::ClobberMemory();
        double seconds = Seconds(start);
        draw += seconds;
        state.SetIterationTime(seconds);

        start = Clock::now();
        for (int i = 0; i < SeriesPortraits; ++i) {
            const auto& file = files[std::size_t((series - 1) * SeriesPortraits + i)];
            if (copy.size() < file.size())
                copy.resize(file.size());
            std::memcpy(copy.data(), file.data(), file.size());
            benchmark::ClobberMemory();
        }
        baseline += Seconds(start);
        series = series % SeriesCount + 1;
    }
    double n = double(state.iterations());
    state.counters["series_us"] = n > 0 ? draw / n * 1e6 : 0;
    state.counters["vs_file_copy"] = baseline > 0 ? draw / baseline : 0;
}

void BM_DecodeEachPortrait(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> files;
    if (!PrepareSeries(state, files))
        return;
    double decode = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& file = files[next];
        ScreenPoint place = MainPicturePlace(int(next % SeriesPortraits));
        auto start = Clock::now();
        benchmark::DoNotOptimize(DecodePcx(file, place.x, place.y));
        benchmark::ClobberMemory();
        double seconds = Seconds(start);
        decode += seconds;
        state.SetIterationTime(seconds);
        next = (next + 1) % files.size();
    }
    double n = double(state.iterations());
    state.counters["decode_us"] = n > 0 ? decode / n * 1e6 : 0;
}

} // namespace

BENCHMARK(BM_MainSeriesScreen)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeEachPortrait)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
