// Runs the PCX fuzz target without a fuzzing engine: given files, then a fixed series of
// mutations of them (bit flips, header fields set to extremes, cuts, inserted runs).
//
// Usage: pcx_fuzz_replay ITERATIONS FILE...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Defined by the PCX target linked with this runner. Its result is ignored, since a failed check
// there aborts the process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// The header offsets worth hitting: manufacturer, encoding, bits, window, planes, line bytes.
constexpr std::size_t HeaderFields[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 65, 66, 67};
constexpr uint8_t Extremes[] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x0A, 0x3F,
                                0x7F, 0x80, 0xC0, 0xC1, 0xFE, 0xFF};

void Mutate(Bytes& bytes, std::mt19937& random) {
    // Gives an index below n, or 0 when n is 0, which an empty input must not use.
    auto pick = [&](std::size_t n) { return std::size_t(random() % (n == 0 ? 1 : n)); };
    switch (random() % 5) {
    case 0:
        if (!bytes.empty())
            bytes[pick(bytes.size())] ^= uint8_t(1u << (random() % 8));
        break;
    case 1: {
        std::size_t at = HeaderFields[pick(std::size(HeaderFields))];
        // The input may already be cut shorter than the header, so the offset is checked first.
        if (at < bytes.size())
            bytes[at] = Extremes[pick(std::size(Extremes))];
        break;
    }
    case 2:
        bytes.resize(pick(bytes.size() + 1));
        break;
    case 3: {
        std::size_t at = pick(bytes.size() + 1);
        // In PCX data a byte with its two top bits set is a run count in the low six bits, and the
        // next byte is the colour. An even number of equal bytes, 0 to 126, thus reads as whole
        // pairs: 0xC5 0xC5 is five pixels of colour 0xC5.
        Bytes run(pick(64) * 2, uint8_t(0xC0 | (random() & 0x3F)));
        bytes.insert(bytes.begin() + long(at), run.begin(), run.end());
        break;
    }
    default:
        if (!bytes.empty())
            bytes[pick(bytes.size())] = uint8_t(random());
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pcx_fuzz_replay ITERATIONS FILE...\n");
        return 2;
    }
    long iterations = std::strtol(argv[1], nullptr, 10);
    std::vector<Bytes> seeds;
    for (int i = 2; i < argc; ++i) {
        // A file that cannot be opened ends the run with 1, so a mistyped name does not pass as a
        // tested input.
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "pcx_fuzz_replay: cannot read %s\n", argv[i]);
            return 1;
        }
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Each file runs unchanged as soon as it is read, before any mutation. The argument check
        // guarantees at least one seed for the modulo below.
        LLVMFuzzerTestOneInput(seeds.back().data(), seeds.back().size());
    }
    // The constant seed makes the series repeatable for the same files in the same order.
    std::mt19937 random(20240507);
    for (long i = 0; i < iterations; ++i) {
        // Works on a copy, so each iteration starts from an unchanged file, and the files take
        // turns.
        Bytes bytes = seeds[std::size_t(i) % seeds.size()];
        for (unsigned count = 1 + random() % 4; count > 0; --count)
            Mutate(bytes, random);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("pcx_fuzz_replay: %ld inputs, no fault\n", iterations + long(seeds.size()));
    return 0;
}
