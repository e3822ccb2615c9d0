// tavtool's export, check and stats over a full database file (32 767 records), each against a
// plain sequential read of the same file measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_directory.h"
#include "common/base_record.h"
#include "common/cp866.h"
#include "database/base_file.h"
#include "tavtool/commands.h"

namespace {

constexpr int Records = MaxBaseRecords;

// Records as the shell stores them: varied subjects, dates, information and counts.
BaseRecordBytes SampleRecord(int n) {
    BaseRecord record;
    const char date[] = {'9',
                         char('4' + n % 6),
                         '/',
                         '0',
                         char('1' + n % 9),
                         '/',
                         char('0' + (10 + n % 18) / 10),
                         char('0' + (10 + n % 18) % 10)};
    record.date.Assign(std::string_view(date, sizeof date));
    record.surname.Assign(Utf8ToCp866("ИВАНОВ") + std::string(1, char(0x80 + n % 32)) +
                          Utf8ToCp866(" А Н"));
    record.sex = n % 2 == 0 ? 0x8C : 0x86;
    record.age = uint8_t(18 + n % 60);
    record.info.Assign(Utf8ToCp866(n % 7 == 0 ? "повторно, по \"направлению\"; без жалоб"
                                              : "первичное обследование") +
                       std::to_string(n));
    SetSampleCounts(record, n);
    return EncodeBaseRecord(record);
}

void WriteBase() {
    std::string image;
    for (int n = 0; n < Records; ++n) {
        BaseRecordBytes bytes = SampleRecord(n);
        image.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::ofstream(BaseFileName, std::ios::binary)
        .write(image.data(), std::streamsize(image.size()));
}

// A fresh directory holding the file, left again when the benchmark ends.
struct ToolDirectory {
    BenchDirectory directory;
    ToolDirectory() { WriteBase(); }
};

// Runs one command with its output thrown away, against the raw read, as a ratio.
template <typename Command> void MeasureCommand(benchmark::State& state, Command command) {
    ToolDirectory directory;
    int nullFd = ::open("/dev/null", O_WRONLY);
    double operation = 0, fileRead = 0;
    for (auto _ : state) {
        fileRead += RawFileRead(BaseFileName);
        Output out(nullFd), err(nullFd);
        auto start = std::chrono::steady_clock::now();
        int code = command(out, err);
        [[maybe_unused]] IoResult flushed = out.Flush();
        double seconds = Seconds(start);
        operation += seconds;
        state.SetIterationTime(seconds);
        // The file is sound: a finding (exit code 1) is as wrong as a failure.
        if (code != 0)
            state.SkipWithError("the command did not succeed");
    }
    ::close(nullFd);
    state.counters["vs_file_read"] = fileRead > 0 ? operation / fileRead : 0;
}

void BM_Export(benchmark::State& state) {
    MeasureCommand(state, [](Output& out, Output& err) {
        return ExportBase(BaseFileName, TableFormat::Csv, out, err);
    });
}

void BM_Check(benchmark::State& state) {
    MeasureCommand(state,
                   [](Output& out, Output& err) { return CheckBase(BaseFileName, out, err); });
}

void BM_Stats(benchmark::State& state) {
    MeasureCommand(state, [](Output& out, Output& err) {
        return ShowStats(BaseFileName, StatsFilter{}, out, err);
    });
}

} // namespace

BENCHMARK(BM_Export)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stats)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
