// Writes the 48 demo portraits r11.pcx to r68.pcx, and on request each one's colour indices
// as a PGM picture for checking the files with another decoder.
//
// Usage: make_portraits OUTPUT_DIR [--dump DUMP_DIR]
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tools/portrait_pcx.h"
#include "tools/portrait_render.h"

namespace {

// Series and position both count from 1 and stay single digits, which keeps the two-digit names
// unique: series 1 with position 11 would collide with series 11 with position 1.
constexpr int SeriesCount = 6;
constexpr int PositionCount = 8;

std::string PortraitName(int series, int position, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "r%d%d%s", series, position, extension);
    return name;
}

// The indices 0 to 15 as a binary greymap with maximum 15.
int WriteIndexDump(const std::string& path, const IndexedPicture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return errno;
    // The header is text but the pixels follow as raw bytes, one per index, so the file is opened
    // in binary mode.
    std::fprintf(file, "P5\n%d %d\n15\n", picture.width, picture.height);
    size_t written = std::fwrite(picture.pixels.data(), 1, picture.pixels.size(), file);
    // A short write is reported as EIO. Buffered data may fail only on closing, so fclose counts
    // too, but an earlier error is kept.
    int error = written == picture.pixels.size() ? 0 : EIO;
    if (std::fclose(file) != 0 && error == 0)
        error = errno;
    return error;
}

// One portrait's work and its outcome. Only the worker that owns a job writes to it, and main
// reads it after the joins.
struct Job {
    int series = 0, position = 0;
    int error = 0;
    std::string failedPath;
};

void RunJob(Job& job, const std::string& outputDir, const std::string& dumpDir) {
    IndexedPicture picture = MakePortrait(job.series, job.position);
    std::string path = outputDir + "/" + PortraitName(job.series, job.position, ".pcx");
    job.error = WritePcxFile(path, picture);
    // The dump is tried only once the PCX is written; path is reused so that failedPath names
    // whichever file failed.
    if (job.error == 0 && !dumpDir.empty()) {
        path = dumpDir + "/" + PortraitName(job.series, job.position, ".pgm");
        job.error = WriteIndexDump(path, picture);
    }
    if (job.error != 0)
        job.failedPath = path;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--dump") == 0)) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [--dump DUMP_DIR]\n", argv[0]);
        return 2;
    }
    std::string outputDir = argv[1];
    std::string dumpDir = argc == 4 ? argv[3] : "";

    std::vector<Job> jobs;
    for (int series = 1; series <= SeriesCount; ++series)
        for (int position = 1; position <= PositionCount; ++position)
            jobs.push_back({series, position, 0, {}});

    // The portraits are independent: paint them side by side.
    unsigned workers = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            // Each worker strides through the list from its own index: with 16 workers, worker 3
            // takes jobs 3, 19 and 35. No two share a job, so no lock is needed.
            for (size_t i = w; i < jobs.size(); i += workers)
                RunJob(jobs[i], outputDir, dumpDir);
        });
    for (std::thread& thread : threads)
        thread.join();

    // Every job has run by now; only the first failure in series order is reported, whichever
    // happened first.
    for (const Job& job : jobs)
        if (job.error != 0) {
            std::fprintf(stderr, "make_portraits: %s: %s\n", job.failedPath.c_str(),
                         std::strerror(job.error));
            return 1;
        }
    return 0;
}
