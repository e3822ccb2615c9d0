// The browser's work on the database file at its largest (32 767 records): entry, a page down,
// End, a search that finds nothing from record 0, the deletion of record 0 and F1, each against
// a plain read (and, for the deletion, write) of the bytes it must touch, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/bench_directory.h"
#include "browser/browse_page.h"
#include "common/base_record.h"
#include "database/base_file.h"
#include "method/formula.h"
#include "platform/headless/headless.h"
#include "screens/show_formula.h"
#include "shell/exam_state.h"

namespace {

constexpr int Records = MaxBaseRecords;
constexpr int16_t Last = Records - 1;
constexpr std::size_t FileBytes = std::size_t(Records) * BaseRecordSize;
constexpr std::size_t PageBytes = std::size_t(PageRows) * BaseRecordSize;

// Record n; the subject of every record, or of every 3 277th (10 examinations) with the
// others all different.
BaseRecordBytes SampleRecord(int n = 0, bool oneSubject = true) {
    BaseRecord record;
    record.date.Assign("94/03/11");
    bool subject = oneSubject || n % 3277 == 0;
    record.surname.Assign(subject ? std::string("SURNAME A B") : "OTHER " + std::to_string(n));
    record.sex = 0x8C;
    record.age = 35;
    record.info.Assign(std::string(60, 'i'));
    for (std::size_t k = 0; k < record.counts.size(); ++k)
        record.counts[k] = int16_t(k % 4);
    return EncodeBaseRecord(record);
}

void WriteBase(bool oneSubject = true) {
    std::string image;
    image.reserve(FileBytes);
    for (int n = 0; n < Records; ++n) {
        const BaseRecordBytes record = SampleRecord(n, oneSubject);
        image.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    std::ofstream(BaseFileName, std::ios::binary)
        .write(image.data(), std::streamsize(image.size()));
}

void PutLiveRecordAt(int n) {
    BaseRecordBytes bytes = SampleRecord();
    int fd = ::open(BaseFileName, O_WRONLY);
    benchmark::DoNotOptimize(::pwrite(fd, bytes.data(), bytes.size(), off_t(n) * BaseRecordSize));
    ::close(fd);
}

struct Span {
    std::size_t offset;
    std::size_t bytes;
};

// Opens the file, reads each span in 64 KiB pieces, writes writeBytes at the start, closes.
double RawTouch(const std::vector<Span>& reads, std::size_t writeBytes = 0) {
    auto start = std::chrono::steady_clock::now();
    std::vector<char> buffer(std::max<std::size_t>(64 * 1024, writeBytes));
    int fd = ::open(BaseFileName, O_RDWR);
    for (Span span : reads) {
        for (std::size_t done = 0; done < span.bytes;) {
            std::size_t piece = std::min<std::size_t>(64 * 1024, span.bytes - done);
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), piece, off_t(span.offset + done)));
            done += piece;
        }
    }
    if (writeBytes > 0)
        benchmark::DoNotOptimize(::pwrite(fd, buffer.data(), writeBytes, 0));
    ::close(fd);
    return Seconds(start);
}

// The formula file written over one of the same length, then read back, with plain calls.
double RawFormulaFile(const std::string& text) {
    auto start = std::chrono::steady_clock::now();
    int fd = ::open("raw.frm", O_WRONLY | O_CREAT, 0666);
    benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
    ::close(fd);
    std::vector<char> buffer(text.size() + 1);
    fd = ::open("raw.frm", O_RDONLY);
    benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
    return Seconds(start);
}

// The largest base in a fresh directory.
struct BrowserBase : BenchDirectory {
    explicit BrowserBase(bool oneSubject = true) { WriteBase(oneSubject); }
};

// Times one run of the operation and of its baseline, alternating, and reports the ratio.
template <typename Operation, typename Baseline>
void Measure(benchmark::State& state, Operation operation, Baseline baseline) {
    double operationTotal = 0;
    double baselineTotal = 0;
    for (auto _ : state) {
        baselineTotal += baseline();
        auto start = std::chrono::steady_clock::now();
        bool ok = operation();
        double seconds = Seconds(start);
        operationTotal += seconds;
        state.SetIterationTime(seconds);
        if (!ok) {
            state.SkipWithError("the operation failed");
            break;
        }
    }
    state.counters["vs_touched_bytes"] = baselineTotal > 0 ? operationTotal / baselineTotal : 0;
}

// Entry: open, find the last live record, read the first page.
void BM_BrowserEntry(benchmark::State& state) {
    BrowserBase directory;
    BrowsePage page;
    Measure(
        state,
        [&] {
            [[maybe_unused]] IoResult closed = CloseBaseFile(ShellBase);
            int16_t last = -1;
            return OpenBaseFile(ShellBase, BaseCreation::WhenMissing) == IoOk &&
                   LastLiveIndex(ShellBase, last) == IoOk &&
                   FillPage(ShellBase, page, 0, last) == IoOk;
        },
        [] {
            return RawTouch({{FileBytes - BaseRecordSize, BaseRecordSize}, {0, PageBytes}});
        });
}

void BM_BrowserPageDown(benchmark::State& state) {
    BrowserBase directory;
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::WhenMissing);
    BrowsePage page;
    Measure(
        state, [&] { return FillPage(ShellBase, page, PageRows, Last) == IoOk; },
        [] {
            return RawTouch({{PageBytes, PageBytes}});
        });
}

void BM_BrowserEnd(benchmark::State& state) {
    BrowserBase directory;
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::WhenMissing);
    BrowsePage page;
    Measure(
        state,
        [&] { return FillPage(ShellBase, page, int16_t(Last - (PageRows - 1)), Last) == IoOk; },
        [] {
            return RawTouch({{FileBytes - PageBytes, PageBytes}});
        });
}

// A surname that no record has, searched from record 0: records 1 to the last are read.
void BM_BrowserSearchMiss(benchmark::State& state) {
    BrowserBase directory;
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::WhenMissing);
    Measure(
        state,
        [] {
            int16_t found = 0;
            return FindSurname(ShellBase, 0, Last, "NOBODY N N", found) == IoOk && found == -1;
        },
        [] {
            return RawTouch({{BaseRecordSize, FileBytes - BaseRecordSize}});
        });
}

// Deleting record 0: every later record moves down, then the scan and the page read again.
void BM_BrowserDeleteFirst(benchmark::State& state) {
    BrowserBase directory;
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::WhenMissing);
    BrowsePage page;
    [[maybe_unused]] IoResult filled = FillPage(ShellBase, page, 0, Last);
    Measure(
        state,
        [&] {
            int16_t last = 0;
            bool ok =
                DeleteShownRecord(ShellBase, 0, page.records[0]).result == ChangeResult::Done &&
                LastLiveIndex(ShellBase, last) == IoOk &&
                FillPage(ShellBase, page, 0, last) == IoOk;
            PutLiveRecordAt(Last);
            return ok;
        },
        [] {
            return RawTouch({{BaseRecordSize, FileBytes - BaseRecordSize}, {0, PageBytes}},
                            FileBytes);
        });
}

// F1 on record 0: the subject's 10 examinations among other subjects (argument 10), or a base
// that holds that subject only (argument 32767); the formula is written to its file and read
// back for the window.
void BM_BrowserFormula(benchmark::State& state) {
    const int examinations = int(state.range(0));
    BrowserBase directory(examinations == Records);
    [[maybe_unused]] IoResult opened = OpenBaseFile(ShellBase, BaseCreation::WhenMissing);
    std::string formula;
    Measure(
        state,
        [&] {
            FormulaCounters counters;
            int n = 0;
            formula.clear();
            return CountSubjectExaminations(ShellBase, 0, Last, counters, n) == IoOk &&
                   n == examinations && WriteFormulaFile(FormulaLines(counters, n)) == IoOk &&
                   ReadFormulaFile(formula) == IoOk;
        },
        [&] {
            return RawTouch({{0, FileBytes}}) + RawFormulaFile(formula);
        });
}

} // namespace

BENCHMARK(BM_BrowserEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserPageDown)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserEnd)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserSearchMiss)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserDeleteFirst)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserFormula)->Arg(10)->Arg(Records)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
