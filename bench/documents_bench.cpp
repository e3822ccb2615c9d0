// The drawn documents: a ten-profile sheet as PDF and as PNG at 150 dpi, and the report
// document, each against cairo writing one empty A4 page to the same kind of file.
#include <benchmark/benchmark.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "documents/cairo/cairo_documents.h"
#include "documents/report_document.h"
#include "documents/sheet_document.h"
#include "method/report.h"

namespace {

// The empty PNG page uses this as well as the sheets, so both sides of the PNG ratio keep one
// resolution when it changes.
constexpr int SheetDpi = 150;

// The program's own backend, installed before the first run as a program's main would.
[[maybe_unused]] const bool BackendInstalled = (InstallDocumentBackend(CairoDocumentOps()), true);

// closure is the string that EmptyPage passes as &bytes. Cairo hands the file over in pieces, so
// each call adds to the end, and the string must outlive the writing.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The baseline: one empty A4 page, in the format and orientation of the document.
std::string EmptyPage(DocumentFormat format, double widthPt, double heightPt) {
    std::string bytes;
    if (format == DocumentFormat::Pdf) {
        cairo_surface_t* surface =
            cairo_pdf_surface_create_for_stream(Append, &bytes, widthPt, heightPt);
        cairo_t* cr = cairo_create(surface);
        cairo_show_page(cr);
        cairo_destroy(cr);
        // Finishing makes cairo write what is left of the file through Append, so bytes is
        // complete only after this call.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        return bytes;
    }
    // Image surfaces are sized in whole pixels, the page in points of 1/72 inch: at 150 dpi, 100
    // pt become 208.33 and are rounded up to 209 pixels.
    const double scale = SheetDpi / 72.0;
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, int(std::ceil(widthPt * scale)), int(std::ceil(heightPt * scale)));
    cairo_t* cr = cairo_create(surface);
    // A new RGB24 image surface starts out black, so the white of the page has to be painted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png_stream(surface, Append, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

// Ten examinations of one subject, every level from 0 to 6 drawn somewhere.
std::vector<SheetExamination> TenProfiles() {
    std::vector<SheetExamination> series;
    for (int i = 0; i < SheetProfilesPerPage; ++i) {
        SheetExamination exam;
        exam.record = i;
        exam.data.date.Assign("96/01/" + std::to_string(10 + i));
        exam.data.surname.Assign("PETROVA O I");
        exam.data.sex = 'F';
        exam.data.age = 30;
        for (int f = 0; f < 8; ++f) {
            // The modulus leaves room for liked, so the three counts total 6 and none is negative;
            // liked is at most 6, so the modulus is at least 1. For i = 2 and f = 1: liked 4,
            // disliked 7 % 3 = 1, and 1 is left for the comparative count.
            const int liked = (i + 2 * f) % 7, disliked = (3 * i + f) % (7 - liked);
            exam.data.counts[2 * f] = int16_t(liked);
            exam.data.counts[2 * f + 1] = int16_t(disliked);
            exam.data.counts[16 + 2 * f] = int16_t(6 - liked - disliked);
        }
        series.push_back(exam);
    }
    return series;
}

template <typename Work> double SecondsOf(Work work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times work against the empty page, alternating, and reports the ratio.
template <typename Work>
void AgainstEmptyPage(benchmark::State& state, DocumentFormat format, double widthPt,
                      double heightPt, Work work) {
    double workSeconds = 0, baselineSeconds = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        baselineSeconds +=
            SecondsOf([&] { benchmark::DoNotOptimize(EmptyPage(format, widthPt, heightPt)); });
        // A new string for each run, declared outside the timed lambda so that freeing it is not
        // counted.
        std::string document;
        double seconds = SecondsOf([&] { work(document); });
        bytes = document.size();
        workSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    // kAvgIterations divides the total by the number of iterations: 0.006 s over 3 iterations
    // shows as 2000.
    state.counters["baseline_us"] =
        benchmark::Counter(baselineSeconds * 1e6, benchmark::Counter::kAvgIterations);
    // One total over the other, not a mean of ratios: 0.2 s of work against 0.05 s of baseline
    // gives 4.
    state.counters["ratio"] = baselineSeconds > 0 ? workSeconds / baselineSeconds : 0;
    state.counters["kib"] = double(bytes) / 1024;
}

void BM_SheetPdf(benchmark::State& state) {
    const std::vector<SheetExamination> series = TenProfiles();
    // The series is made beforehand, but computing the sheet content is timed together with the
    // drawing. The long side comes first: the baseline page is landscape.
    AgainstEmptyPage(state, DocumentFormat::Pdf, A4LongPt, A4ShortPt, [&](std::string& bytes) {
        MakeProfileSheet(ComputeSheetContent(series),
                         {.comparative = false, .printedOn = "25.12.2026"}, DocumentFormat::Pdf,
                         SheetDpi, AllPages, bytes);
    });
}

void BM_SheetPng150(benchmark::State& state) {
    const std::vector<SheetExamination> series = TenProfiles();
    AgainstEmptyPage(state, DocumentFormat::Png, A4LongPt, A4ShortPt, [&](std::string& bytes) {
        MakeProfileSheet(ComputeSheetContent(series),
                         {.comparative = false, .printedOn = "25.12.2026"}, DocumentFormat::Png,
                         SheetDpi, AllPages, bytes);
    });
}

// Main round in the first 16 counts, comparative round in the last 16. Each main pair and its
// comparative pair total 6: the first is 2 + 1 and 3 + 0.
constexpr ChoiceCounts WeakMainRound = {2, 1, 1, 2, 1, 1, 2, 0, 0, 2, 1, 0, 2, 2, 0, 1,
                                        3, 0, 0, 3, 2, 2, 2, 2, 0, 4, 3, 2, 1, 1, 2, 3};

// The profession report of a weak main round over the shipped text base: "00.", the second
// plan and four texts.
ReportModel ShippedReport(const BaseRecord& subject) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "tav-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr)
        return {};
    // Copied before the working directory changes, so that a relative TAV_STAGE_DIR still
    // resolves. A failed copy throws.
    fs::copy_file(std::string(TAV_STAGE_DIR) + "/" + ProfessionBaseName,
                  fs::path(dir) / ProfessionBaseName);
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    ReportInput input;
    input.subject = subject;
    input.counts = WeakMainRound;
    ReportModel model;
    MakeReportModel(input, model);
    // The old directory is restored before the temporary one is removed, so the process never
    // stands in a deleted directory.
    fs::current_path(home);
    fs::remove_all(dir);
    return model;
}

void BM_ReportPdf(benchmark::State& state) {
    ReportDocumentInput input;
    BaseRecord subject;
    subject.surname.Assign("PETROVA O I");
    subject.date.Assign("96/01/10");
    input.report = ShippedReport(subject);
    input.printedOn = "25.12.2026";
    // Checked before any timing: a model without its texts would draw almost nothing and give a
    // flattering ratio.
    if (ReportText(input.report).size() < 1000) {
        state.SkipWithError("no report text");
        return;
    }
    AgainstEmptyPage(state, DocumentFormat::Pdf, A4ShortPt, A4LongPt, [&](std::string& bytes) {
        MakeReportDocument(input, DocumentFormat::Pdf, 72, bytes);
    });
}

} // namespace

BENCHMARK(BM_SheetPdf)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetPng150)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
