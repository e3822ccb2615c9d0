// The report over a 1 MiB profession text base, against five plain reads of the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/factors.h"
#include "formats/choice_count_file.h"
#include "method/report.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"

namespace {

// The exact size of the file: WriteBenchBase overshoots it and then cuts the text back.
constexpr std::size_t BaseBytes = 1024 * 1024;
// Must match the number of keys that WeakMainRound leads to, because PlainReads reads the file
// this many times as the baseline.
constexpr int Passes = 5; // "00." and four keys

// Sections for every key of the method in turn, ten lines of ordinary prose each.
void WriteBenchBase(const std::string& path) {
    std::vector<std::string> keys = {"00."};
    for (std::string_view name : FactorNames) {
        keys.push_back(std::string(name) + "+.");
        keys.push_back(std::string(name) + "-.");
    }
    const std::string prose(68, 'a');
    std::string text;
    // The size is tested only between sections, so the last one may run past BaseBytes. A "00."
    // section takes 6 + 71 + 9 * 70 = 707 bytes, so the key list is gone through many times.
    for (std::size_t section = 0; text.size() < BaseBytes; ++section) {
        text += "*" + keys[section % keys.size()] + "\r\n";
        text += "&" + prose + "\r\n";
        for (int line = 0; line < 9; ++line)
            text += prose + "\r\n";
    }
    // Cuts the last section wherever the limit falls, possibly in the middle of a line.
    text.resize(BaseBytes);
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

// A main round with no pronounced reaction whose sums give four keys: the five passes.
ChoiceCounts WeakMainRound() {
    ChoiceCounts counts = {};
    const int16_t main[16] = {2, 1, 1, 2, 1, 1, 2, 0, 0, 2, 1, 0, 2, 2, 0, 1};
    const int16_t comparative[16] = {3, 0, 0, 3, 0, 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i) {
        counts[i] = main[i];
        counts[16 + i] = comparative[i];
    }
    return counts;
}

void PlainReads(const char* path) {
    std::vector<char> buffer(64 * 1024);
    for (int pass = 0; pass < Passes; ++pass) {
        // Opened anew for each pass, so that reading starts at the beginning again; 1 MiB takes at
        // least 16 reads of 64 KiB, plus the one that returns 0.
        int fd = ::open(path, O_RDONLY);
        while (::read(fd, buffer.data(), buffer.size()) > 0)
            benchmark::ClobberMemory();
        ::close(fd);
    }
}

template <typename Work> double SecondsOf(Work work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ProfessionReport(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "tav-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    WriteBenchBase(ProfessionBaseName);
    // BuildCurrentReport takes no arguments, so the counts file and the ExamState modes have to be
    // in place before the loop.
    WriteChoiceCountFile(WeakMainRound());
    ExamState.ProfessionMode = true;
    ExamState.SecondPlan = false;

    double reportSeconds = 0;
    double baselineSeconds = 0;
    bool written = true;
    for (auto _ : state) {
        baselineSeconds += SecondsOf([] { PlainReads(ProfessionBaseName); });
        // The call stands to the left of && so that it runs in every iteration; with written
        // first, one failure would skip the later calls and time nothing.
        double seconds = SecondsOf([&written] { written = BuildCurrentReport() && written; });
        reportSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["baseline_us"] =
        benchmark::Counter(baselineSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = baselineSeconds > 0 ? reportSeconds / baselineSeconds : 0;
    // The size has to be taken before the directory is removed below.
    state.counters["report_kib"] = double(std::filesystem::file_size(ReportFileName)) / 1024;
    if (!written)
        state.SkipWithError("no report written");
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
}

} // namespace

// Manual time makes the reported figure the one given to SetIterationTime, which leaves the plain
// reads out of it.
BENCHMARK(BM_ProfessionReport)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
