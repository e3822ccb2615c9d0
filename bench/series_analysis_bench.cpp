// The series analysis of a full database file (32 767 records, all of one subject) against two
// baselines of the same run: a plain sequential read of the file (vs_file_read), and the
// subject's series read once through the database's ReadSubjectSeries, as every caller gathers
// it (vs_series_read). BM_SeriesAnalysis is the analysis itself (the records gathered from the file
// and every measure computed); the Text and Json ones add tavtool's whole output of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_directory.h"
#include "common/base_record.h"
#include "common/cp866.h"
#include "database/base_file.h"
#include "database/subject_series.h"
#include "method/series_analysis.h"
#include "tavtool/base_pass.h"
#include "tavtool/commands.h"

namespace {

constexpr int Records = MaxBaseRecords;
const std::string Surname = "ИВАНОВ А Н";

// Sound examinations of one subject on varied days with varied counts.
BaseRecordBytes SampleRecord(int n) {
    BaseRecord record;
    // In date order, as the shell appends them: about three a day from 94/01/01 on.
    const int days = n / 3, year = (94 + days / 336) % 100, month = 1 + days / 28 % 12,
              day = 1 + days % 28;
    std::string date = (year < 10 ? "0" : "") + std::to_string(year) + "/" +
                       (month < 10 ? "0" : "") + std::to_string(month) + "/" +
                       (day < 10 ? "0" : "") + std::to_string(day);
    record.date.Assign(date);
    record.surname.Assign(Utf8ToCp866(Surname));
    record.sex = 0x8C;
    record.age = uint8_t(18 + n % 60);
    SetSampleCounts(record, n);
    return EncodeBaseRecord(record);
}

struct AnalysisDirectory {
    BenchDirectory directory;
    AnalysisDirectory() {
        std::string image;
        for (int n = 0; n < Records; ++n) {
            const BaseRecordBytes bytes = SampleRecord(n);
            image.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        std::ofstream(BaseFileName, std::ios::binary)
            .write(image.data(), std::streamsize(image.size()));
    }
};

// The subject's records gathered in one pass and analysed, as tavtool and the shell do it.
bool AnalyseBase() {
    OpenedBase base(BaseFileName);
    if (base.result != IoOk)
        return false;
    const std::string key = Utf8ToCp866(Surname);
    SeriesAnalysis analysis = BeginSeriesAnalysis(0, std::size_t(base.last) + 1);
    IoResult read =
        ScanSubjectSeries(base.file, base.last, key, [&](int16_t n, BaseRecordSpan bytes) {
            AddStoredToSeriesAnalysis(analysis, n, bytes);
        });
    FinishSeriesAnalysis(analysis);
    benchmark::DoNotOptimize(analysis.sumZeros);
    return read == IoOk && analysis.examinations.size() == std::size_t(Records);
}

// The second baseline: the subject's series read once as every caller gathers it, through the
// database's ReadSubjectSeries (each record decoded whole).
double SeriesRead() {
    auto start = std::chrono::steady_clock::now();
    OpenedBase base(BaseFileName);
    std::vector<SeriesExamination> series;
    series.reserve(std::size_t(base.last) + 1);
    [[maybe_unused]] IoResult read =
        ReadSubjectSeries(base.file, base.last, Utf8ToCp866(Surname), series);
    benchmark::DoNotOptimize(series.data());
    return Seconds(start);
}

template <typename Operation> void Measure(benchmark::State& state, Operation operation) {
    AnalysisDirectory directory;
    double work = 0, fileRead = 0, seriesRead = 0;
    for (auto _ : state) {
        fileRead += RawFileRead(BaseFileName);
        seriesRead += SeriesRead();
        auto start = std::chrono::steady_clock::now();
        const bool done = operation();
        const double seconds = Seconds(start);
        work += seconds;
        state.SetIterationTime(seconds);
        if (!done)
            state.SkipWithError("the analysis did not take every record");
    }
    state.counters["vs_file_read"] = fileRead > 0 ? work / fileRead : 0;
    state.counters["vs_series_read"] = seriesRead > 0 ? work / seriesRead : 0;
}

void BM_SeriesAnalysis(benchmark::State& state) {
    Measure(state, AnalyseBase);
}

void BM_SeriesAnalysisText(benchmark::State& state) {
    const int nullFd = ::open("/dev/null", O_WRONLY);
    Measure(state, [&] {
        Output out(nullFd), err(nullFd);
        const int code = ShowSeriesAnalysis({Surname, BaseFileName, 0, false}, out, err);
        return out.Flush() == IoOk && code == 0;
    });
    ::close(nullFd);
}

void BM_SeriesAnalysisJson(benchmark::State& state) {
    const int nullFd = ::open("/dev/null", O_WRONLY);
    Measure(state, [&] {
        Output out(nullFd), err(nullFd);
        const int code = ShowSeriesAnalysis({Surname, BaseFileName, 0, true}, out, err);
        return out.Flush() == IoOk && code == 0;
    });
    ::close(nullFd);
}

} // namespace

BENCHMARK(BM_SeriesAnalysis)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesAnalysisText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesAnalysisJson)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
