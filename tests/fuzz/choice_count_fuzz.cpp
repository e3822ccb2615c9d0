// Fuzz target of the choice-count file reader: any bytes as tav.dat.
#include <algorithm>
#include <span>

#include "formats/choice_count_file.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    EnterFuzzFolder();
    WriteInputFile(ChoiceCountFileName, data, size);
    ChoiceCounts untouched;
    untouched.fill(0x1234);
    ChoiceCounts counts = untouched;
    IoResult read = ReadChoiceCountFile(counts);
    if (size < ChoiceCountFileBytes) {
        Require(read == IoReadPastEnd && counts == untouched);
        return 0;
    }
    Require(read == IoOk);
    // Records beyond the 32nd are never read; the first 64 bytes come back exactly.
    ChoiceCountBytes image = EncodeChoiceCounts(counts);
    Require(std::equal(image.begin(), image.end(), data));
    ChoiceCounts decoded = {};
    Require(DecodeChoiceCounts(std::span(data, size), decoded) == IoOk && decoded == counts);
    return 0;
}
