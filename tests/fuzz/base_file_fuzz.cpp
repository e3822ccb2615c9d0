// Fuzz target of the database file: any bytes as tav.BAZ, scanned, read, paged, searched,
// summed up in a formula, stored into and deleted from, each result checked against the
// same operation done on the bytes in memory.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "browser/browse_page.h"
#include "database/base_file.h"
#include "method/formula.h"
#include "platform/headless/headless.h"
#include "screens/results_screen.h"
#include "screens/show_formula.h"
#include "shell/current_examination.h"
#include "shell/exam_state.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/support/base_changes.h"

namespace {

using Image = std::string;

// A free slot's date is exactly the eight characters "99999999".
bool FreeSlotAt(const Image& image, int n) {
    const std::size_t at = std::size_t(n) * BaseRecordSize;
    // A record starts with its date, a length byte followed by the characters. Both are compared,
    // so the same digits under another length do not make a free slot.
    return image[at] == 8 && image.compare(at + 1, 8, FreeSlotMark) == 0;
}

int ExpectedLastLive(const Image& image) {
    // The division drops an incomplete record at the end of the file, and the count stops at the
    // most a base may hold.
    int count = std::min<int>(int(image.size() / BaseRecordSize), MaxBaseRecords);
    int last = count - 1;
    // Free slots in the middle are not looked for: the walk from the end stops at the first live
    // record, or at -1 when there is none.
    while (last >= 0 && FreeSlotAt(image, last))
        --last;
    return last;
}

// A view into the image without a copy: the image must outlive it, and record n must lie wholly
// inside.
std::span<const uint8_t, BaseRecordSize> RecordBytes(const Image& image, int n) {
    return std::span<const uint8_t, BaseRecordSize>(reinterpret_cast<const uint8_t*>(image.data()) +
                                                        std::size_t(n) * BaseRecordSize,
                                                    BaseRecordSize);
}

void CheckReads(const Image& image, int last) {
    for (int n = 0; n <= last; ++n) {
        BaseRecord record;
        Require(ReadBaseRecord(ShellBase, int16_t(n), record) == IoOk);
        BaseRecord decoded = DecodeBaseRecord(RecordBytes(image, n));
        // Records are compared in their encoded form, which covers every stored field at once.
        Require(EncodeBaseRecord(record) == EncodeBaseRecord(decoded));
        // Whatever length bytes the input holds, the decoded texts may not exceed the room their
        // fields have.
        Require(record.surname.View().size() <= 20 && record.info.View().size() <= 80 &&
                record.date.View().size() <= 8);
        // What is written back reads back the same.
        Require(EncodeBaseRecord(DecodeBaseRecord(EncodeBaseRecord(record))) ==
                EncodeBaseRecord(record));
    }
    BaseRecord beyond;
    // The first index without a whole record behind it; an incomplete one at the end counts as
    // past the end too.
    Require(ReadBaseRecord(ShellBase, int16_t(image.size() / BaseRecordSize), beyond) ==
            IoReadPastEnd);
}

// The browser's readers: a page, the search for record 0's subject after it, its formula.
void CheckBrowserReads(const Image& image, int last) {
    BrowsePage page;
    Require(FillPage(ShellBase, page, 0, int16_t(last)) == IoOk);
    for (const std::string& row : page.rows)
        Require(row.size() <= RowWidth);
    const BaseRecord first = DecodeBaseRecord(RecordBytes(image, 0));
    // Stays -1 when no later record has the surname, the value FindSurname is also expected to
    // give then.
    int expectedNext = -1;
    int expectedCount = 0;
    for (int n = 0; n <= last; ++n) {
        if (DecodeBaseRecord(RecordBytes(image, n)).surname.View() != first.surname.View())
            continue;
        // Record 0 itself is counted, but the search starts after it, so n must be above 0 for
        // expectedNext.
        ++expectedCount;
        if (n > 0 && expectedNext < 0)
            expectedNext = n;
    }
    // Begins as neither an index nor -1, so a search that leaves it unset is noticed.
    int16_t found = -2;
    Require(FindSurname(ShellBase, 0, int16_t(last), first.surname.View(), found) == IoOk);
    Require(found == expectedNext);
    FormulaCounters counters;
    int n = 0;
    Require(CountSubjectExaminations(ShellBase, 0, int16_t(last), counters, n) == IoOk &&
            n == expectedCount);
    Require(!FormulaLines(counters, n).empty());
}

// The store writes behind the last live record and nowhere else.
void CheckStore(const Image& image, int last) {
    // Sets up an examination as if it had just been finished, so that the store has something
    // unsaved to write.
    ExamState.Current.date.Assign("94/03/11");
    ExamState.Current.surname.Assign("FUZZ");
    ExamState.Counts.fill(3);
    ExamState.ResultsUnsaved = ExamState.SubjectEntered = ExamState.ResultsReady = true;
    Require(StoreCurrentExamination());
    // A successful store clears the unsaved flag and leaves the base closed, so the file can be
    // read whole below.
    Require(!ExamState.ResultsUnsaved && !ExamState.DatabaseOpen);
    Image after = ReadWholeFile(BaseFileName);
    BaseRecord stored = ExamState.Current;
    // The state keeps the counts apart from the current record, and the stored record has to hold
    // both.
    stored.counts = ExamState.Counts;
    BaseRecordBytes bytes = EncodeBaseRecord(stored);
    Image expected = image;
    // With no live record last is -1 and the record goes to offset 0; with last 2 it goes to the
    // fourth slot.
    std::size_t at = std::size_t(last + 1) * BaseRecordSize;
    // The file grows only when the slot reaches beyond its end. A free slot there is used again,
    // and an incomplete record is overwritten and filled up.
    if (expected.size() < at + BaseRecordSize)
        expected.resize(at + BaseRecordSize);
    std::memcpy(expected.data() + at, bytes.data(), bytes.size());
    Require(after == expected);
}

// Deleting record 0 moves the others down and frees slot last; the length stays.
void CheckDelete(const Image& image, int last) {
    Image expected = image;
    // Records 1 to last move down by one, which is last records in all; the ranges overlap, so
    // memcpy would not do.
    std::memmove(expected.data(), expected.data() + BaseRecordSize,
                 std::size_t(last) * BaseRecordSize);
    // Only the date of the freed slot changes; its other bytes stay those of the record that was
    // last before the move.
    std::memcpy(expected.data() + std::size_t(last) * BaseRecordSize + 1, FreeSlotMark.data(), 8);
    expected[std::size_t(last) * BaseRecordSize] = 8;
    int16_t newLast = 0;
    // The former last record is live and now stands at last - 1, so that is the new last index
    // even with free slots before it; after deleting the sole record it is -1.
    Require(base_changes::DeleteRecord(ShellBase, 0) == IoOk &&
            LastLiveIndex(ShellBase, newLast) == IoOk && newLast == last - 1);
    // Closed before the file is read as a whole, so the comparison sees what is on the disk.
    [[maybe_unused]] IoResult closed = CloseBaseFile(ShellBase);
    Require(ReadWholeFile(BaseFileName) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    EnterFuzzFolder();
    InstallHeadless();
    // The state is global and outlives a run, so each input starts from a fresh one and its result
    // does not depend on the inputs before.
    ExamState = ExamStateRecord{};
    const Image image(reinterpret_cast<const char*>(data), size);
    WriteInputFile(BaseFileName, data, size);

    Require(OpenBaseFile(ShellBase, BaseCreation::WhenMissing) == IoOk);
    // A start value that shows when the call leaves it unset, for instance on an empty file, where
    // -1 is due.
    int16_t last = 99;
    Require(LastLiveIndex(ShellBase, last) == IoOk);
    Require(last == ExpectedLastLive(image));
    CheckReads(image, last);
    // These checks begin with record 0 and need at least one live record.
    if (last >= 0)
        CheckBrowserReads(image, last);
    // The store is checked with the base closed, as it opens and closes the file on its own.
    [[maybe_unused]] IoResult closed = CloseBaseFile(ShellBase);

    CheckStore(image, last);
    if (last >= 0) {
        // The store has changed the file, so the input is written anew and the deletion is checked
        // against the same image.
        WriteInputFile(BaseFileName, data, size);
        Require(OpenBaseFile(ShellBase, BaseCreation::WhenMissing) == IoOk);
        CheckDelete(image, last);
    }
    return 0;
}
