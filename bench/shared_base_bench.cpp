// The database's writes at its largest (32 767 records), each against the same durable work
// done plainly in the same run: the same bytes read, written and flushed, and renamed with
// the directory flushed where the operation renames. And the lock's share of a store.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_directory.h"
#include "common/base_record.h"
#include "database/base_file.h"
#include "platform/file.h"
#include "screens/results_screen.h"
#include "screens/show_formula.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"

namespace {

constexpr int Records = MaxBaseRecords;
constexpr std::size_t FileBytes = std::size_t(Records) * BaseRecordSize;

BaseRecordBytes SampleRecord(int n, bool free) {
    BaseRecord record;
    record.date.Assign(free ? FreeSlotMark : "94/03/11");
    record.surname.Assign(n % 10 == 0 ? "SUBJECT A B" : "SURNAME A B");
    record.sex = 0x8C;
    record.age = 35;
    record.info.Assign("info " + std::to_string(n));
    for (std::size_t k = 0; k < record.counts.size(); ++k)
        record.counts[k] = int16_t((n + int(k)) % 4);
    return EncodeBaseRecord(record);
}

std::string BaseImage(int live) {
    std::string image;
    image.reserve(FileBytes);
    for (int n = 0; n < Records; ++n) {
        const BaseRecordBytes r = SampleRecord(n, n >= live);
        image.append(reinterpret_cast<const char*>(r.data()), r.size());
    }
    return image;
}

void WriteBase(const std::string& image) {
    std::ofstream(BaseFileName, std::ios::binary)
        .write(image.data(), std::streamsize(image.size()));
}

// The plain durable work of a store: the record written in its slot and flushed.
double PlainStore(int slot) {
    auto start = std::chrono::steady_clock::now();
    BaseRecordBytes bytes = SampleRecord(slot, false);
    int fd = ::open(BaseFileName, O_RDWR);
    benchmark::DoNotOptimize(
        ::pwrite(fd, bytes.data(), bytes.size(), off_t(slot) * BaseRecordSize));
    benchmark::DoNotOptimize(::fdatasync(fd));
    ::close(fd);
    return Seconds(start);
}

// The plain durable work of a replacement: the file read, size new bytes written beside it
// and flushed, renamed over it, the directory flushed.
double PlainReplacement(const char* name, std::size_t readBytes, std::size_t size) {
    auto start = std::chrono::steady_clock::now();
    std::vector<char> buffer(std::max(readBytes, size));
    int fd = ::open(BaseFileName, O_RDONLY);
    benchmark::DoNotOptimize(::pread(fd, buffer.data(), readBytes, 0));
    ::close(fd);
    const std::string temporary = std::string(name) + ".plain";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    benchmark::DoNotOptimize(::pwrite(fd, buffer.data(), size, 0));
    benchmark::DoNotOptimize(::fdatasync(fd));
    ::close(fd);
    benchmark::DoNotOptimize(::rename(temporary.c_str(), name));
    int directory = ::open(".", O_RDONLY | O_DIRECTORY);
    benchmark::DoNotOptimize(::fsync(directory));
    ::close(directory);
    return Seconds(start);
}

struct Totals {
    double operation = 0;
    double plain = 0;
};

void Report(benchmark::State& state, const Totals& totals) {
    state.counters["vs_durable"] = totals.plain > 0 ? totals.operation / totals.plain : 0;
}

template <typename Operation> double Timed(Operation operation) {
    auto start = std::chrono::steady_clock::now();
    operation();
    return Seconds(start);
}

// The store into the one free slot at the end: the lock, the check of the handle, the scan,
// the write, the flush, the close.
void BM_StoreDurably(benchmark::State& state) {
    BenchDirectory directory;
    const std::string image = BaseImage(Records - 1);
    WriteBase(image);
    ExamState.Current = DecodeBaseRecord(SampleRecord(Records - 1, false));
    Totals totals;
    for (auto _ : state) {
        totals.plain += PlainStore(Records - 1);
        WriteBase(image);
        ExamState.Counts = ExamState.Current.counts;
        ExamState.ResultsUnsaved = true;
        bool stored = false;
        double seconds = Timed([&] { stored = StoreCurrentExamination(); });
        totals.operation += seconds;
        state.SetIterationTime(seconds);
        if (!stored)
            state.SkipWithError("not stored");
        WriteBase(image);
    }
    Report(state, totals);
}

// Deleting record 0 moves every other record down: the whole file is replaced.
void BM_DeleteRecordZeroDurably(benchmark::State& state) {
    BenchDirectory directory;
    const std::string image = BaseImage(Records);
    WriteBase(image);
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::Never);
    const BaseRecordBytes shown = SampleRecord(0, false);
    Totals totals;
    for (auto _ : state) {
        totals.plain += PlainReplacement(BaseFileName, FileBytes, FileBytes);
        WriteBase(image);
        ChangeOutcome outcome;
        double seconds = Timed([&] { outcome = DeleteShownRecord(ShellBase, 0, shown); });
        totals.operation += seconds;
        state.SetIterationTime(seconds);
        if (outcome.result != ChangeResult::Done)
            state.SkipWithError("not deleted");
        WriteBase(image);
    }
    Report(state, totals);
}

// The information line of the last record: the whole file is replaced too.
void BM_EditInformationDurably(benchmark::State& state) {
    BenchDirectory directory;
    const std::string image = BaseImage(Records);
    WriteBase(image);
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::Never);
    Totals totals;
    for (int round = 0; state.KeepRunning(); ++round) {
        totals.plain += PlainReplacement(BaseFileName, FileBytes, FileBytes);
        WriteBase(image);
        const BaseRecordBytes shown = SampleRecord(Records - 1, false);
        ChangeOutcome outcome;
        double seconds = Timed([&] {
            outcome = RewriteShownInfo(ShellBase, Records - 1, shown,
                                       "new line " + std::to_string(round));
        });
        totals.operation += seconds;
        state.SetIterationTime(seconds);
        if (outcome.result != ChangeResult::Done)
            state.SkipWithError("not edited");
        WriteBase(image);
    }
    Report(state, totals);
}

// The formula of a subject with 3 277 examinations: the whole file read, tav.frm replaced.
void BM_FormulaDurably(benchmark::State& state) {
    BenchDirectory directory;
    WriteBase(BaseImage(Records));
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::Never);
    Totals totals;
    for (auto _ : state) {
        std::vector<std::string> lines;
        double seconds = Timed([&] {
            FormulaCounters counters;
            int n = 0;
            if (CountSubjectExaminations(ShellBase, 0, Records - 1, counters, n) != IoOk ||
                WriteFormulaFile(FormulaLines(counters, n)) != IoOk)
                state.SkipWithError("no formula");
        });
        totals.operation += seconds;
        state.SetIterationTime(seconds);
        std::ifstream in(FormulaFileName, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), {});
        totals.plain += PlainReplacement(FormulaFileName, FileBytes, written.size());
    }
    Report(state, totals);
}

// What the lock costs a store: taking and giving it up, against the store that holds it.
void BM_LockShareOfAStore(benchmark::State& state) {
    BenchDirectory directory;
    const std::string image = BaseImage(Records - 1);
    WriteBase(image);
    ExamState.Current = DecodeBaseRecord(SampleRecord(Records - 1, false));
    double locking = 0, storing = 0;
    for (auto _ : state) {
        double seconds = Timed([] {
            BaseLock lock;
            if (LockBase(lock, BaseFileName, FileLockKind::Exclusive) != IoOk)
                std::abort();
            UnlockBase(lock);
        });
        locking += seconds;
        state.SetIterationTime(seconds);
        ExamState.Counts = ExamState.Current.counts;
        ExamState.ResultsUnsaved = true;
        storing += Timed([] { benchmark::DoNotOptimize(StoreCurrentExamination()); });
        WriteBase(image);
    }
    state.counters["lock_share"] = storing > 0 ? locking / storing : 0;
}

// What the last look before a replacement's rename costs a deletion: the name's stamp and
// its last record read through a handle of its own, as the check does, against the
// deletion of record 0 that makes it.
void BM_CheckShareOfADeletion(benchmark::State& state) {
    BenchDirectory directory;
    const std::string image = BaseImage(Records);
    WriteBase(image);
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::Never);
    const BaseRecordBytes shown = SampleRecord(0, false);
    double checking = 0, deleting = 0;
    for (auto _ : state) {
        double seconds = Timed([] {
            FileStamp stamp;
            FileHandle file;
            BaseRecordBytes last = {};
            std::size_t got = 0;
            if (StampFileName(BaseFileName, stamp) != IoOk ||
                OpenFile(file, BaseFileName, FileAccess::Read) != IoOk ||
                ReadFileAt(file, stamp.size - int64_t(BaseRecordSize), last.data(), last.size(),
                           got) != IoOk)
                std::abort();
            benchmark::DoNotOptimize(last);
        });
        checking += seconds;
        state.SetIterationTime(seconds);
        ChangeOutcome outcome;
        deleting += Timed([&] { outcome = DeleteShownRecord(ShellBase, 0, shown); });
        if (outcome.result != ChangeResult::Done)
            state.SkipWithError("not deleted");
        WriteBase(image);
    }
    state.counters["check_share"] = deleting > 0 ? checking / deleting : 0;
}

} // namespace

BENCHMARK(BM_StoreDurably)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteRecordZeroDurably)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditInformationDurably)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormulaDurably)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LockShareOfAStore)->UseManualTime()->Unit(benchmark::kMicrosecond);
// A fixed count: the check alone is short, and each round is a whole deletion besides.
BENCHMARK(BM_CheckShareOfADeletion)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
