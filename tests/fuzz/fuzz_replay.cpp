// Runs a fuzz target without a fuzzing engine: every file of the given folders, then a fixed
// series of mutations of them (bit flips, cuts, inserted and overwritten bytes).
//
// Usage: NAME_replay ITERATIONS FOLDER-OR-FILE...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Only declared here: the target linked with this runner defines it. Its result is ignored,
// because a broken rule aborts the process; reaching the last line of main means that no input
// did.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes the readers care about: line ends, the end mark, key and always marks, the dot.
constexpr uint8_t Telling[] = {'\r', '\n', 26, '*', '&', '.', '+', '-', 0, 8, 0xFF};

void Mutate(Bytes& bytes, std::mt19937& random) {
    // Gives an index below n, and 0 for n = 0 to avoid a division by zero. That 0 is no valid
    // index into an empty input, hence the empty() checks below.
    auto pick = [&](std::size_t n) { return std::size_t(random() % (n == 0 ? 1 : n)); };
    switch (random() % 5) {
    case 0:
        if (!bytes.empty())
            bytes[pick(bytes.size())] ^= uint8_t(1u << (random() % 8));
        break;
    case 1:
        // The new size lies between 0 and the present one, so this can empty the input but never
        // lengthen it.
        bytes.resize(pick(bytes.size() + 1));
        break;
    case 2:
        // Inserts 1 to 40 copies of one telling byte, at any position including the end.
        bytes.insert(bytes.begin() + long(pick(bytes.size() + 1)), pick(40) + 1,
                     Telling[pick(std::size(Telling))]);
        break;
    case 3:
        if (!bytes.empty())
            bytes[pick(bytes.size())] = Telling[pick(std::size(Telling))];
        break;
    default:
        if (!bytes.empty())
            bytes[pick(bytes.size())] = uint8_t(random());
        break;
    }
}

void AddSeed(std::vector<Bytes>& seeds, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ITERATIONS FOLDER-OR-FILE...\n", argv[0]);
        return 2;
    }
    long iterations = std::strtol(argv[1], nullptr, 10);
    std::vector<Bytes> seeds;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            // Takes the regular files directly in the folder; subfolders are not entered.
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    AddSeed(seeds, entry.path());
        } else {
            AddSeed(seeds, path);
        }
    }
    // One empty input stands in when nothing was found, which also keeps the modulo below from
    // dividing by zero.
    if (seeds.empty())
        seeds.emplace_back();
    for (const Bytes& seed : seeds)
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    // A constant seed, so that the same seeds in the same order give the same mutations on every
    // run.
    std::mt19937 random(20240507);
    for (long i = 0; i < iterations; ++i) {
        // A copy, so mutations never pile up across iterations. The seeds take turns: with three
        // of them, iteration 4 uses seed 1.
        Bytes bytes = seeds[std::size_t(i) % seeds.size()];
        for (unsigned count = 1 + random() % 4; count > 0; --count)
            Mutate(bytes, random);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%s: %zu inputs, no fault\n", argv[0], std::size_t(iterations) + seeds.size());
    return 0;
}
