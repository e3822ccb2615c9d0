// The database file at its largest (32 767 records): the scan, the store and the deletion of
// record 0, each against a plain sequential read of the file and a plain read-and-write of
// the bytes the operation must touch, measured in the same run.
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
#include "database/base_file.h"
#include "platform/headless/headless.h"
#include "screens/results_screen.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"

namespace {

// Each benchmark moves into a temporary directory, writes a base of full length there, and on each
// pass times the raw calls first and the database call second, adding both to a Totals that Report
// turns into ratios. Only the database call's time goes to SetIterationTime, so the raw calls and
// the rewriting of a slot between passes stay out of the reported figure. File names are relative,
// so the BenchDirectory has to exist before WriteBase runs. The result of each timed call is
// checked, and a wrong one marks the run as an error.
constexpr int Records = MaxBaseRecords;
constexpr std::size_t FileBytes = std::size_t(Records) * BaseRecordSize;

// The two kinds of record differ only in the date field, where FreeSlotMark takes the place of a
// date.
BaseRecordBytes SampleRecord(bool free) {
    BaseRecord record;
    record.date.Assign(free ? FreeSlotMark : "94/03/11");
    record.surname.Assign("SURNAME A B");
    record.sex = 0x8C;
    record.age = 35;
    record.info.Assign(std::string(60, 'i'));
    for (std::size_t k = 0; k < record.counts.size(); ++k)
        record.counts[k] = int16_t(k % 4);
    return EncodeBaseRecord(record);
}

// live records first, the rest free slots.
void WriteBase(int live) {
    const BaseRecordBytes liveRecord = SampleRecord(false);
    const BaseRecordBytes freeRecord = SampleRecord(true);
    std::string image;
    image.reserve(FileBytes);
    for (int n = 0; n < Records; ++n) {
        // With live = 32 766 only the slot at index 32 766 is free; with live = 0 every slot is.
        const BaseRecordBytes& r = n < live ? liveRecord : freeRecord;
        image.append(reinterpret_cast<const char*>(r.data()), r.size());
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened again by other calls.
    std::ofstream(BaseFileName, std::ios::binary)
        .write(image.data(), std::streamsize(image.size()));
}

// The file is opened without O_TRUNC, so the records around slot n keep their bytes.
void PutRecordAt(int n, bool free) {
    BaseRecordBytes bytes = SampleRecord(free);
    int fd = ::open(BaseFileName, O_WRONLY);
    benchmark::DoNotOptimize(::pwrite(fd, bytes.data(), bytes.size(), off_t(n) * BaseRecordSize));
    ::close(fd);
}

// One read of readBytes at the file's end and one write of writeBytes at its start.
double RawTouch(std::size_t readBytes, std::size_t writeBytes) {
    auto start = std::chrono::steady_clock::now();
    // The allocation falls inside the measured time, as do the open and the close.
    std::vector<char> buffer(std::max(readBytes, writeBytes));
    int fd = ::open(BaseFileName, O_RDWR);
    // The offset counts back from the end: one record starts at index 32 766, while a read of
    // FileBytes starts at 0.
    if (readBytes > 0)
        benchmark::DoNotOptimize(
            ::pread(fd, buffer.data(), readBytes, off_t(FileBytes - readBytes)));
    if (writeBytes > 0)
        benchmark::DoNotOptimize(::pwrite(fd, buffer.data(), writeBytes, 0));
    ::close(fd);
    return Seconds(start);
}

struct Totals {
    double operation = 0;
    double fileRead = 0;
    double touched = 0;
};

void Report(benchmark::State& state, const Totals& totals) {
    // Both sums cover the same passes, so their quotient is the ratio of the mean times: 6 ms
    // against 2 ms gives 3. A zero baseline gives 0 instead of a division by zero.
    state.counters["vs_file_read"] = totals.fileRead > 0 ? totals.operation / totals.fileRead : 0;
    state.counters["vs_touched_bytes"] = totals.touched > 0 ? totals.operation / totals.touched : 0;
}

// The last record live: the scan reads one block from the end.
void BM_LastLiveIndex(benchmark::State& state) {
    BenchDirectory directory;
    const bool allFree = state.range(0) != 0;
    WriteBase(allFree ? 0 : Records);
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::WhenMissing);
    Totals totals;
    for (auto _ : state) {
        totals.fileRead += RawFileRead(BaseFileName);
        totals.touched += RawTouch(allFree ? FileBytes : BaseRecordSize, 0);
        auto start = std::chrono::steady_clock::now();
        int16_t last = 0;
        benchmark::DoNotOptimize(LastLiveIndex(ShellBase, last));
        double seconds = Seconds(start);
        totals.operation += seconds;
        state.SetIterationTime(seconds);
        if (last != (allFree ? -1 : Records - 1))
            state.SkipWithError("wrong last live index");
    }
    Report(state, totals);
}

// The store into the one free slot at the end: open, scan, write, close.
void BM_AppendBaseRecord(benchmark::State& state) {
    BenchDirectory directory;
    WriteBase(Records - 1);
    ExamState.Current = DecodeBaseRecord(SampleRecord(false));
    Totals totals;
    for (auto _ : state) {
        totals.fileRead += RawFileRead(BaseFileName);
        totals.touched += RawTouch(BaseRecordSize, BaseRecordSize);
        auto start = std::chrono::steady_clock::now();
        bool stored = StoreCurrentExamination();
        double seconds = Seconds(start);
        totals.operation += seconds;
        state.SetIterationTime(seconds);
        if (!stored)
            state.SkipWithError("not stored");
        // The last slot is made free again once the time is taken, so the next pass has a free
        // slot at the end to store into.
        PutRecordAt(Records - 1, true);
    }
    Report(state, totals);
}

// Deleting record 0 moves every other record down by one.
void BM_DeleteFirstRecord(benchmark::State& state) {
    BenchDirectory directory;
    WriteBase(Records);
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::WhenMissing);
    Totals totals;
    for (auto _ : state) {
        totals.fileRead += RawFileRead(BaseFileName);
        totals.touched += RawTouch(FileBytes - BaseRecordSize, FileBytes);
        // The row the browser shows, read before the clock starts.
        BaseRecordBytes shown = {};
        [[maybe_unused]] IoResult read = ReadBaseRecords(ShellBase, 0, 1, shown.data());
        auto start = std::chrono::steady_clock::now();
        ChangeOutcome outcome = DeleteShownRecord(ShellBase, 0, shown);
        double seconds = Seconds(start);
        totals.operation += seconds;
        state.SetIterationTime(seconds);
        if (outcome.result != ChangeResult::Done)
            state.SkipWithError("not deleted");
        PutRecordAt(Records - 1, false);
    }
    Report(state, totals);
}

} // namespace

// Argument 0 fills the base with live records, argument 1 with free slots.
BENCHMARK(BM_LastLiveIndex)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendBaseRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteFirstRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
