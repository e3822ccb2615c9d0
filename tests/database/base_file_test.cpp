// The database file on disk: the scan, the store, deletion, the rewrite, and failing files.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "database/base_file.h"
#include "platform/file_faults.h"
#include "platform/keyboard.h"
#include "screens/results_screen.h"
#include "shell/current_examination.h"
#include "tests/common/test_files.h"
#include "tests/support/base_fixture.h"

namespace {

using namespace base_fixture;
namespace fs = std::filesystem;

// Works the database file from two sides: the base functions called on the handle ShellBase, and
// StoreCurrentExamination, which takes the examination set up by PrepareExamination. Files are
// made as byte images and compared byte for byte afterwards, together with the flags in ExamState
// and the messages on the headless screen. Keys are queued and faults aimed before the call that
// is to meet them. The handle, the examination, the clock hook and the fault seam are shared by
// the whole process, so the order of steps inside a test matters.
const std::string Down = ExtendedKey(ScanCode::Down);

// Opens and closes the base itself, so a store that follows starts with the file closed. It
// returns -1 when no record is live, and 99 would show that the scan never set its result. The
// checks are not fatal because fatal ones need a function without a return value.
int16_t ScanLastLive() {
    EXPECT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    int16_t last = 99;
    EXPECT_EQ(IoOk, LastLiveIndex(ShellBase, last));
    EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    return last;
}

// The reverse of what a successful store leaves: the three flags are still set, so the same
// examination can be stored again. The handle must be closed as well, although the failed store
// may have opened it.
void ExpectExaminationKept() {
    EXPECT_TRUE(ExamState.ResultsUnsaved);
    EXPECT_TRUE(ExamState.SubjectEntered);
    EXPECT_TRUE(ExamState.ResultsReady);
    EXPECT_FALSE(BaseIsOpen(ShellBase));
}

using BaseFileTest = base_fixture::BaseFileTest;

TEST_F(BaseFileTest, AMissingFileIsMadeEmptyOnlyWhenTheCallerSaysSo) {
    // Asked not to create, the open reports the missing file, and it leaves neither an open handle
    // nor a new file behind.
    EXPECT_EQ(IoFileMissing, OpenBaseFile(ShellBase, BaseCreation::Never));
    EXPECT_FALSE(BaseIsOpen(ShellBase));
    EXPECT_FALSE(fs::exists(BaseFileName));
    bool created = false;
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing, created));
    EXPECT_TRUE(created);
    EXPECT_TRUE(BaseIsOpen(ShellBase));
    // The format has no header: an empty base is a file of no bytes, and its last live index is
    // -1.
    EXPECT_EQ(0u, fs::file_size(BaseFileName));
    int16_t last = 99;
    EXPECT_EQ(IoOk, LastLiveIndex(ShellBase, last));
    EXPECT_EQ(-1, last);
    // Open already: nothing happens the second time.
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing, created));
    // The flag was true from the first open, so this also shows that a call which opens nothing
    // sets it back to false.
    EXPECT_FALSE(created);
}

// Counts and indices are in records, the trailing part and the length in bytes. The record goes to
// lastLive + 1 in each case. With 2 live records and 100 loose bytes the file has 454 bytes; the
// record starts at 354, covers the loose bytes and ends the file at 531.
struct StoreCase {
    const char* name;
    int live;
    int free;
    std::size_t trailing;
    int lastLive;
    int writtenAt;
    std::size_t lengthAfter;
};

TEST_F(BaseFileTest, StoreWritesBehindTheLastLiveRecord) {
    const StoreCase cases[] = {
        {"empty file", 0, 0, 0, -1, 0, 177},
        {"only free slots", 0, 3, 0, -1, 0, 3 * 177},
        {"5 live and 3 free", 5, 3, 0, 4, 5, 8 * 177},
        {"no free slot", 4, 0, 0, 3, 4, 5 * 177},
        {"trailing partial bytes", 2, 0, 100, 1, 2, 3 * 177},
        {"free slot and trailing bytes", 1, 1, 50, 0, 1, 2 * 177 + 50},
        {"free slots over several blocks of the scan", 10, 60, 0, 9, 10, 70 * 177},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = BaseImage(c.live, c.free, c.trailing);
        WriteFile(BaseFileName, before);
        EXPECT_EQ(c.lastLive, ScanLastLive());

        // Needed in each round, because a successful store clears the examination's flags.
        PrepareExamination();
        EXPECT_TRUE(StoreCurrentExamination());
        EXPECT_FALSE(ExamState.ResultsUnsaved || ExamState.SubjectEntered ||
                     ExamState.ResultsReady || ExamState.DatabaseOpen);

        const std::string after = ReadFile(BaseFileName);
        // Fatal, since the slices below rely on this length.
        ASSERT_EQ(c.lengthAfter, after.size());
        EXPECT_EQ(Bytes(StoredExamination()), RecordAt(after, c.writtenAt));
        const std::size_t at = std::size_t(c.writtenAt) * BaseRecordSize;
        EXPECT_EQ(before.substr(0, at), after.substr(0, at));
        // Skipped when the new record ends the file: there is nothing behind it to compare, and
        // for an empty base before.substr(177) would throw. For 1 live record, 1 free slot and 50
        // loose bytes, those 50 must still be there unchanged.
        if (after.size() > at + BaseRecordSize) {
            EXPECT_EQ(before.substr(at + BaseRecordSize), after.substr(at + BaseRecordSize));
        }
    }
}

TEST_F(BaseFileTest, MissingFileOnStoreAsksAndNoCreatesNothing) {
    PrepareExamination();
    // Enter takes the preselected answer, "НЕТ". The key is queued first because the store itself
    // waits for it.
    HeadlessType("\r");
    EXPECT_FALSE(StoreCurrentExamination());
    EXPECT_FALSE(fs::exists(BaseFileName));
    ExpectExaminationKept();
    EXPECT_NE(std::string::npos, LastWaitRow(16).find(" БАЗА НЕ НАЙДЕНА, СОЗДАТЬ НОВУЮ? "));
    // The question's box from column 30, row 16: green frame, "НЕТ" highlighted over "ДА".
    EXPECT_EQ(" НЕТ ", ScreenSlice(31, 35, 18));
    EXPECT_EQ(" ДА ", ScreenSlice(31, 34, 19));
    EXPECT_EQ(0x27, AttrAt(30, 17));
    // Column 32 lies inside both words, so these two checks read the colours of the answers,
    // whereas column 30 above belongs to the frame.
    EXPECT_EQ(0x0E, AttrAt(32, 18));
    EXPECT_EQ(0x4F, AttrAt(32, 19));

    // Asked again later, "ДА" creates the file and stores into it.
    HeadlessType(Down + "\r");
    // The examination is not prepared again: it is the one kept when the first question was
    // refused.
    EXPECT_TRUE(StoreCurrentExamination());
    EXPECT_EQ(Bytes(StoredExamination()), ReadFile(BaseFileName));
    EXPECT_TRUE(TimedMessages().empty());
}

// Each entry names a former record: "2" is record 2 moved, "f2" a free slot holding the
// rest of former record 2, "." a slot left as it was.
struct DeleteCase {
    int live;
    int free;
    int deleted;
    const char* expected;
};

TEST_F(BaseFileTest, DeletionMovesLaterRecordsDownAndFreesTheLastSlot) {
    // In the first case records 1 and 2 move to slots 0 and 1, and slot 2 becomes free while
    // keeping the bytes of record 2 behind its date. In the last case the deleted record is the
    // last live one, so nothing moves, and the two older free slots stay as they were.
    const DeleteCase cases[] = {
        {3, 0, 0, "1 2 f2"},
        {1, 0, 0, "f0"},
        {4, 0, 1, "0 2 3 f3"},
        {3, 2, 2, "0 1 f2 . ."},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string before = BaseImage(c.live, c.free);
        WriteFile(BaseFileName, before);
        ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
        EXPECT_EQ(IoOk, DeleteRecord(ShellBase, int16_t(c.deleted)));
        int16_t last = 99;
        EXPECT_EQ(IoOk, LastLiveIndex(ShellBase, last));
        // One record fewer, and an index is one below the count: 3 live records become 2, whose
        // last index is 1.
        EXPECT_EQ(c.live - 2, last);
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));

        const std::string after = ReadFile(BaseFileName);
        // Deletion never shortens the file here; the slot is kept for a later store.
        ASSERT_EQ(before.size(), after.size());
        std::istringstream words(c.expected);
        std::string word;
        for (int slot = 0; words >> word; ++slot) {
            if (word == ".") {
                EXPECT_EQ(RecordAt(before, slot), RecordAt(after, slot));
            } else if (word[0] == 'f') {
                std::string former = RecordAt(before, std::stoi(word.substr(1)));
                EXPECT_TRUE(FreeAt(after, slot)) << slot;
                // The mark covers the first 9 bytes, which are the length byte and 8 characters of
                // the date. From byte 9 on, the slot still holds the last record as it was before
                // the move.
                EXPECT_EQ(former.substr(9), RecordAt(after, slot).substr(9)) << slot;
            } else {
                EXPECT_EQ(RecordAt(before, std::stoi(word)), RecordAt(after, slot)) << slot;
            }
        }
    }
}

TEST_F(BaseFileTest, AfterDeletingTheOnlyRecordTheNextStoreWritesAtZero) {
    WriteFile(BaseFileName, BaseImage(1, 0));
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    ASSERT_EQ(IoOk, DeleteRecord(ShellBase, 0));
    int16_t last = 0;
    ASSERT_EQ(IoOk, LastLiveIndex(ShellBase, last));
    EXPECT_EQ(-1, last);
    // The file now holds a single free slot, so the store must fill it and leave the length at 177
    // bytes instead of adding a second record.
    PrepareExamination();
    // The browser left the file open: the store uses it and closes it.
    EXPECT_TRUE(StoreCurrentExamination());
    EXPECT_FALSE(ExamState.DatabaseOpen);
    EXPECT_EQ(Bytes(StoredExamination()), ReadFile(BaseFileName));
}

TEST_F(BaseFileTest, LoadAndRewriteInPlace) {
    const std::string before = BaseImage(3, 1);
    WriteFile(BaseFileName, before);
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    ASSERT_EQ(IoOk, ReadBaseRecord(ShellBase, 1, ExamState.Current));
    EXPECT_EQ(Bytes(LiveRecord(1)), Bytes(ExamState.Current));

    // The text is longer than the field on purpose: of 100 characters the first 80 are kept, as
    // the expected record below is built.
    ASSERT_EQ(IoOk, RewriteInfo(ShellBase, 2, std::string(100, 'n')));
    EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    const std::string after = ReadFile(BaseFileName);
    BaseRecord expected = LiveRecord(2);
    expected.info.Assign(std::string(80, 'n'));
    EXPECT_EQ(Bytes(expected), RecordAt(after, 2));
    // The records before and behind the edited one must not change, including the free slot at the
    // end.
    EXPECT_EQ(before.substr(0, 2 * 177), after.substr(0, 2 * 177));
    EXPECT_EQ(before.substr(3 * 177), after.substr(3 * 177));
}

TEST_F(BaseFileTest, OperationsRefuseIndicesWithoutARecord) {
    WriteFile(BaseFileName, BaseImage(2, 0, 30));
    BaseRecord record;
    int16_t last = 0;
    // Without an open base both calls fail with a code of their own, before any index is looked
    // at.
    EXPECT_EQ(IoNotOpen, ReadBaseRecord(ShellBase, 0, record));
    EXPECT_EQ(IoNotOpen, LastLiveIndex(ShellBase, last));
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    // Index 2 begins inside the file, but only 30 of its 177 bytes are there, so it is no record.
    EXPECT_EQ(IoReadPastEnd, ReadBaseRecord(ShellBase, 2, record)); // the trailing bytes
    EXPECT_EQ(IoReadPastEnd, ReadBaseRecord(ShellBase, -1, record));
    // Changing a record that does not exist gives a different code from reading one: IoBadArgument
    // here, IoReadPastEnd above.
    EXPECT_EQ(IoBadArgument, DeleteRecord(ShellBase, 2)); // the trailing bytes are no record
    EXPECT_EQ(IoBadArgument, RewriteInfo(ShellBase, -1, "x"));
    EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    EXPECT_EQ(BaseImage(2, 0, 30), ReadFile(BaseFileName));
}

TEST_F(BaseFileTest, ScansVisitRecordsInOrderAcrossBlocksAndStopWhenAsked) {
    const std::string image = BaseImage(700, 0, 40);
    WriteFile(BaseFileName, image);
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    struct Case {
        int first;
        int last;
        int stopAt; // -1: never
        IoResult result;
        int visited;
    };
    // Both ends are included, so 5..22 visits 18 records. The record at which the visitor stops
    // has been visited: 650 to 660 makes 11, and stopping is still IoOk. A range with its end
    // before its start visits nothing and succeeds. For 699..700 the bounds fail before the first
    // visit, so not even record 699 is shown.
    const Case cases[] = {
        {0, 699, -1, IoOk, 700},          {5, 22, -1, IoOk, 18},
        {650, 699, 660, IoOk, 11},        {3, 2, -1, IoOk, 0},
        {699, 700, -1, IoReadPastEnd, 0}, {-1, 3, -1, IoReadPastEnd, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        int visited = 0;
        int expected = c.first;
        IoResult result = ScanBaseRecords(
            ShellBase, int16_t(c.first), int16_t(c.last),
            [&](int16_t n, std::span<const uint8_t, BaseRecordSize> bytes) {
                // The running number proves that no record is skipped or shown twice where one
                // block read ends and the next begins.
                EXPECT_EQ(expected++, n);
                EXPECT_EQ(RecordAt(image, n), std::string(bytes.begin(), bytes.end()));
                ++visited;
                // False ends the scan. No valid index equals -1, so that value lets the scan run
                // to its end.
                return n != c.stopAt;
            });
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.visited, visited);
    }
}

TEST_F(BaseFileTest, RecordsOfAnyBytesAreReadWhole) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string image(5 * 177 + 20, '\0');
    for (char& c : image)
        c = char(random());
    WriteFile(BaseFileName, image);
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    int16_t last = 0;
    ASSERT_EQ(IoOk, LastLiveIndex(ShellBase, last));
    // Five whole records and 20 loose bytes: the last index is 4, and the rest is not counted.
    EXPECT_EQ(4, last);
    for (int16_t n = 0; n <= last; ++n) {
        BaseRecord record;
        ASSERT_EQ(IoOk, ReadBaseRecord(ShellBase, n, record));
        // The length byte of the text is random too and may say up to 255, yet the view must stay
        // within the 80 characters of the field.
        EXPECT_LE(record.info.View().size(), 80u);
    }
}

TEST_F(BaseFileTest, AFreeSlotBetweenLiveRecordsCountsAsARecord) {
    std::string image = Bytes(LiveRecord(0)) + Bytes(FreeRecord(1)) + Bytes(LiveRecord(2));
    WriteFile(BaseFileName, image);
    // The scan looks for the last live record, not for the first free slot. The slot at index 1 is
    // therefore passed over, and the store goes to index 3.
    EXPECT_EQ(2, ScanLastLive());
    PrepareExamination();
    ASSERT_TRUE(StoreCurrentExamination());
    EXPECT_EQ(image + Bytes(StoredExamination()), ReadFile(BaseFileName));
}

TEST(FreeSlotRuleTest, OnlyTheEightCharactersOfTheMarkMakeAFreeSlot) {
    struct Case {
        const char* what;
        std::string date; // the length byte and the characters behind it
        bool free;
    };
    // The length byte is a literal of its own because a hex escape takes in the digits that follow
    // it: "\x0899999999" would be one escape. The zero byte is made by count, since a string built
    // from "\0" would be empty.
    const Case cases[] = {
        {"the mark", std::string("\x08") + "99999999", true},
        {"the mark with a longer length byte", std::string("\x09") + "999999999", false},
        {"the mark's characters behind length 255", std::string("\xFF") + "99999999", false},
        {"seven nines", std::string("\x07") + "99999999", false},
        {"a date", std::string("\x08") + "94/03/11", false},
        {"an empty date over the mark's characters", std::string(1, '\0') + "99999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseRecordBytes record = EncodeBaseRecord(LiveRecord(1));
        // Only the start of a live record is overwritten, at most 10 bytes, so the verdict depends
        // on the date field alone.
        std::copy(c.date.begin(), c.date.end(), record.begin());
        EXPECT_EQ(c.free, IsFreeSlot(record));
    }
    BaseRecordBytes marked = EncodeBaseRecord(LiveRecord(1));
    // An impossible length shows that marking writes the length byte as well as the eight
    // characters; otherwise the slot would not count as free.
    marked[0] = 200;
    MarkFreeSlot(marked);
    EXPECT_TRUE(IsFreeSlot(marked));
}

TEST_F(BaseFileTest, ADamagedRecordWhoseDateStartsWithTheMarkIsNeverOverwritten) {
    // A live record behind which lies a record with the length byte 9 and the date
    // "99999999" followed by one more character: it counts as live.
    std::string damaged = Bytes(LiveRecord(1));
    // Ten bytes replace ten, so the record keeps its size and its other fields stay in place.
    damaged.replace(0, 10, std::string("\x09") + "999999990");
    const std::string image = Bytes(LiveRecord(0)) + damaged;
    WriteFile(BaseFileName, image);
    // The damaged record is the last live one, so the store goes behind it, to index 2.
    EXPECT_EQ(1, ScanLastLive());
    PrepareExamination();
    ASSERT_TRUE(StoreCurrentExamination());
    EXPECT_EQ(image + Bytes(StoredExamination()), ReadFile(BaseFileName));
}

TEST_F(BaseFileTest, RecordsBeyondTheLastIndexAreNeverTouched) {
    // 32 767 free slots, then live records no index can name.
    std::string image = BaseImage(0, MaxBaseRecords) + BaseImage(3, 0);
    WriteFile(BaseFileName, image);
    // The three live records lie behind the highest index, 32766, so the scan reports a base
    // without any.
    EXPECT_EQ(-1, ScanLastLive());
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    int visited = 0;
    // The range asks for 32760 to 32767, but it is cut at the last valid index: seven records are
    // shown, and the call still succeeds.
    EXPECT_EQ(IoOk,
              ScanBaseRecords(ShellBase, MaxBaseRecords - 7, MaxBaseRecords, [&](int16_t, auto) {
                  ++visited;
                  return true;
              }));
    EXPECT_EQ(7, visited);
    EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    PrepareExamination();
    ASSERT_TRUE(StoreCurrentExamination());
    const std::string after = ReadFile(BaseFileName);
    ASSERT_EQ(image.size(), after.size());
    EXPECT_EQ(Bytes(StoredExamination()), RecordAt(after, 0));
    // The store takes slot 0, and everything behind it stays, including the live records out of
    // reach.
    EXPECT_EQ(image.substr(177), after.substr(177));
}

TEST_F(BaseFileTest, AFullBaseRefusesTheStoreAndKeepsTheExamination) {
    const std::string image = BaseImage(MaxBaseRecords, 0, 10);
    // Each index is taken by a live record, so the last live index has no successor to write to.
    // The loose bytes must survive the refusal as well.
    WriteFile(BaseFileName, image);
    PrepareExamination();
    HeadlessType(" ");
    EXPECT_FALSE(StoreCurrentExamination());
    ExpectExaminationKept();
    EXPECT_NE(std::string::npos, LastWaitRow().find("БАЗА ЗАПОЛНЕНА"));
    EXPECT_EQ(image, ReadFile(BaseFileName));
}

// The function that makes the obstacle is a plain pointer, so the lambdas in the table cannot
// capture anything and work on the constant file name. A length of 0 means that there is no file
// content to compare afterwards.
struct FailingFileCase {
    const char* name;
    void (*make)();
    const char* keys;
    const char* shownCode;
    std::size_t lengthAfter;
};

// Global because LimitFileSize takes no arguments. The test fills it before the first case, and
// the limit is put back from it after each store.
rlimit savedSizeLimit = {};

// A file size limit of 100 bytes past the record: the record is written only in part.
void LimitFileSize() {
    // Written before the limit applies, which would hold for this file too.
    WriteFile(BaseFileName, BaseImage(1, 0));
    // By default this signal ends the process. When it is ignored, the write fails with an error
    // code that the store can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = savedSizeLimit;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. At 277 bytes the second record, bytes 177 to 353, gets 100 of its bytes into the file
    // and then stops.
    limit.rlim_cur = 177 + 100;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(BaseFileTest, AFailedStoreIsShownWithItsCodeAndTheExaminationStaysUnsaved) {
    const FailingFileCase cases[] = {
        {"a directory in the file's place", [] { fs::create_directory(BaseFileName); }, " ",
         "КОД 21", 0},
        // Devices and FIFOs are refused before anything is written, and never waited on.
        {"a link to a full device", [] { fs::create_symlink("/dev/full", BaseFileName); }, " ",
         "КОД 21", 0},
        {"a link to an endless device", [] { fs::create_symlink("/dev/zero", BaseFileName); }, " ",
         "КОД 21", 0},
        {"a FIFO", [] { ASSERT_EQ(0, mkfifo(BaseFileName, 0600)); }, " ", "КОД 21", 0},
        // The link leads nowhere: "ДА" tries to create the file and cannot.
        {"a file that cannot be created",
         [] { fs::create_symlink("missing-dir/tav.BAZ", BaseFileName); }, "\0\x50\r ", "КОД 2", 0},
        // The part written is taken back: the file keeps its one record.
        {"a file size limit", LimitFileSize, " ", "КОД 27", 177},
    };
    getrlimit(RLIMIT_FSIZE, &savedSizeLimit);
    for (const FailingFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left, whether a file, a directory, a FIFO or a link. A link is
        // removed itself, and its target is not touched.
        fs::remove_all(BaseFileName);
        c.make();
        PrepareExamination();
        // The length is given by hand because the longer script starts with a zero byte, at which
        // a C string would end: 4 keys there, 1 in the other cases.
        std::string keys(c.keys, c.keys[0] == 0 ? 4 : 1);
        for (char k : keys)
            HeadlessType(std::string(1, k));
        EXPECT_FALSE(StoreCurrentExamination());
        // The limit and the signal are put back right after the store, before this test writes any
        // file again.
        setrlimit(RLIMIT_FSIZE, &savedSizeLimit);
        signal(SIGXFSZ, SIG_DFL);
        ExpectExaminationKept();
        if (c.lengthAfter > 0) {
            EXPECT_EQ(BaseImage(1, 0), ReadFile(BaseFileName));
        }
        std::string shown = LastWaitRow();
        EXPECT_NE(std::string::npos, shown.find("НЕ ЗАПИСАНО!")) << shown;
        EXPECT_NE(std::string::npos, shown.find(c.shownCode)) << shown;
        // No key is left over, so the store waited as often as the script expected, and no queued
        // key can answer a question of the next case.
        EXPECT_TRUE(HeadlessScriptExhausted());

        // Once the cause is gone the same examination is stored.
        fs::remove_all(BaseFileName);
        // An empty file instead of none, so that the store does not ask whether to create one. The
        // examination is not prepared again: it is the one that the failed store kept.
        WriteFile(BaseFileName, "");
        EXPECT_TRUE(StoreCurrentExamination());
        EXPECT_EQ(Bytes(StoredExamination()), ReadFile(BaseFileName));
    }
}

TEST_F(BaseFileTest, AnOpenThatFailsGivesItsCode) {
    fs::create_directory(BaseFileName);
    // The name exists, so leave to create a missing file does not apply, and the directory is
    // refused.
    EXPECT_EQ(IoNotRegularFile, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    EXPECT_FALSE(ExamState.DatabaseOpen);
}

// The store's close of the base after its write fails; with lookBack, so does the open that
// reads the slot back to settle the outcome.
void FailTheStoresClose(bool lookBack) {
    // The same call ends ExpectFaultsTaken. The two functions belong together as a pair around one
    // store, so that aimed faults stay with that store.
    InjectFileFault(0, IoOk);
    InjectFileFaultAt({FileOperation::Close, BaseFileName, std::nullopt}, IoResult{EIO});
    // Aimed at an open for reading only: the store's own open and its write still succeed, and the
    // record does get into the file.
    if (lookBack)
        InjectFileFaultAt({FileOperation::Open, BaseFileName, FileAccess::Read}, IoResult{EIO});
}

// The aimed faults were all taken: the store closed the base and looked back.
void ExpectFaultsTaken() {
    // The check has to come before the closing call, which resets the seam.
    if (FileFaultSeamBuilt()) {
        EXPECT_TRUE(FileFaultTaken()) << "the store never closed the base, or never looked back";
    }
    InjectFileFault(0, IoOk);
}

TEST_F(BaseFileTest, AStoreWhoseCloseFailsAfterTheWriteIsReportedStoredAndNotStoredAgain) {
    // Without the seam the close would succeed, and the messages looked for below would never
    // appear.
    if (!FileFaultSeamBuilt())
        GTEST_SKIP() << "this build has no fault seam";
    WriteFile(BaseFileName, BaseImage(2, 1));
    PrepareExamination();
    const std::string stored = BaseImage(2, 0) + Bytes(StoredExamination());

    // The record is in the file: the examination is stored, and the examiner hears of the
    // failure with its code.
    HeadlessType(" ");
    FailTheStoresClose(false);
    // The close failed, but reading the slot back showed the record, and that decides the result.
    EXPECT_TRUE(StoreCurrentExamination());
    ExpectFaultsTaken();
    EXPECT_FALSE(ExamState.ResultsUnsaved);
    EXPECT_EQ(stored, ReadFile(BaseFileName));
    EXPECT_NE(std::string::npos, LastWaitRow().find("ЗАПИСАНО, НО ОШИБКА ФАЙЛА tav.BAZ, КОД 5"));

    // The close fails and so does the look back at the slot: not known to be stored, and
    // said so, the results stay unsaved; the retry finds its record and writes nothing more.
    WriteFile(BaseFileName, BaseImage(2, 1));
    // The first store cleared the examination, so the second half needs a new one as well as a
    // fresh file.
    PrepareExamination();
    HeadlessType(" ");
    FailTheStoresClose(true);
    EXPECT_FALSE(StoreCurrentExamination());
    ExpectFaultsTaken();
    EXPECT_TRUE(ExamState.ResultsUnsaved);
    EXPECT_NE(std::string::npos,
              LastWaitRow().find("НЕ УДАЛОСЬ ПРОВЕРИТЬ, ЗАПИСАНО ЛИ! ОШИБКА ФАЙЛА tav.BAZ, КОД 5"));
    // Neither the examination nor the file is set up again. If the store did not look for its own
    // record first, it would write to index 3 and leave four records instead of three.
    EXPECT_TRUE(StoreCurrentExamination());
    EXPECT_FALSE(ExamState.ResultsUnsaved);
    EXPECT_EQ(stored, ReadFile(BaseFileName)) << "stored once";
}

TEST_F(BaseFileTest, AFailedFlushIsSettledByReadingTheSlotBack) {
    WriteFile(BaseFileName, BaseImage(3, 0));
    PrepareExamination();
    HeadlessType(" ");
    InjectFileFaultOn(FileOperation::Flush, 1, IoResult{EIO});
    // The bytes were written before the flush failed, so the slot read back holds the record, and
    // the store counts as done.
    EXPECT_TRUE(StoreCurrentExamination());
    EXPECT_FALSE(ExamState.ResultsUnsaved);
    EXPECT_EQ(BaseImage(3, 0) + Bytes(StoredExamination()), ReadFile(BaseFileName));
}

TEST_F(BaseFileTest, AStoreCutShortIsTakenBackByteForByte) {
    // Half of the record lands, then the disk is full: a free slot gets its old bytes back,
    // and an added record its old length.
    for (int freeSlots : {1, 0}) {
        SCOPED_TRACE(freeSlots);
        // In both rounds the half record lands on bytes that were in use: the free slot in the
        // first, the 40 loose bytes in the second. Cutting the file back to its length would not
        // restore either, so the whole image is compared.
        const std::string image = BaseImage(2, freeSlots, 40);
        WriteFile(BaseFileName, image);
        PrepareExamination();
        HeadlessType(" ");
        InjectFileFaultOn(FileOperation::Write, 1, IoResult{ENOSPC});
        EXPECT_FALSE(StoreCurrentExamination());
        ExpectExaminationKept();
        EXPECT_EQ(image, ReadFile(BaseFileName));
        EXPECT_NE(std::string::npos, LastWaitRow().find("КОД 28"));
    }
}

TEST_F(BaseFileTest, AReplacedFileKeepsItsLinkAndALinkedFileIsReplaced) {
    fs::create_directory("elsewhere");
    WriteFile("elsewhere/tav.BAZ", BaseImage(3, 0));
    fs::create_symlink("elsewhere/tav.BAZ", BaseFileName);
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    // A deletion puts a new file in place of the old one, and this must happen at the link's
    // target. Replacing the name itself would turn the link into a plain file and leave the target
    // as it was.
    ASSERT_EQ(IoOk, DeleteRecord(ShellBase, 0));
    ASSERT_EQ(IoOk, RewriteInfo(ShellBase, 0, "x"));
    EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    EXPECT_TRUE(fs::is_symlink(BaseFileName));
    const std::string after = ReadFile("elsewhere/tav.BAZ");
    EXPECT_EQ(3u * 177, after.size());
    EXPECT_TRUE(FreeAt(after, 2));
    // The folder of the target is searched, since that is where the replacement takes place.
    EXPECT_TRUE(LeftoverTemporaryFiles("elsewhere").empty());
}

} // namespace

namespace shared_use {

using namespace base_fixture;
namespace fs = std::filesystem;

// Another program's replacement of the whole file, as an import or a deletion makes it.
void ReplaceBehindTheBack(const std::string& image) {
    // A rename puts a different file under the name, while a handle opened earlier still refers to
    // the old one. That is the situation these tests need.
    WriteFile("replacing", image);
    fs::rename("replacing", BaseFileName);
}

TEST_F(BaseFileTest, AHandleKeptOpenNeverWritesIntoAReplacedFile) {
    // The browser left the file open; an import replaced it meanwhile.
    WriteFile(BaseFileName, BaseImage(2, 0));
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    ReplaceBehindTheBack(BaseImage(5, 0));
    PrepareExamination();
    EXPECT_TRUE(StoreCurrentExamination());
    // The old file had 2 records and the new one has 5. A write through the kept handle would have
    // gone to index 2 of a file that no longer has a name, and the examination would have been
    // lost.
    EXPECT_EQ(BaseImage(5, 0) + Bytes(StoredExamination()), ReadFile(BaseFileName));

    // A deletion through a kept handle deletes from the file the name stands for, and keeps
    // what the import added.
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::WhenMissing));
    ReplaceBehindTheBack(BaseImage(4, 0));
    ASSERT_EQ(IoOk, DeleteRecord(ShellBase, 0));
    const std::string after = ReadFile(BaseFileName);
    // Records 1 to 3 of the new file now stand in slots 0 to 2. The file opened at first had only
    // two records, so they can only come from the replacement.
    EXPECT_EQ(BaseImage(4, 0).substr(177, 3 * 177), after.substr(0, 3 * 177));
    EXPECT_TRUE(FreeAt(after, 3));

    // An edit too; and a name that leads nowhere any more stores nothing anywhere.
    ReplaceBehindTheBack(BaseImage(3, 0));
    // Index 2 exists in the file put in place just now, and the edit has to find it there.
    ASSERT_EQ(IoOk, RewriteInfo(ShellBase, 2, "x"));
    BaseRecord edited = LiveRecord(2);
    edited.info.Assign("x");
    EXPECT_EQ(Bytes(edited), RecordAt(ReadFile(BaseFileName), 2));
    fs::remove(BaseFileName);
    // An edit never creates the base: with the name gone it fails, and the old file behind the
    // handle is not changed in its stead.
    EXPECT_EQ(IoFileMissing, RewriteInfo(ShellBase, 0, "y"));
    EXPECT_FALSE(fs::exists(BaseFileName));
}

// The waits of the headless clock, counted, with row 12 as each showed it; the lock held
// meanwhile is let go at the given one.
BaseLock* heldLock = nullptr;
// Counts down only while a held lock is set.
int sleepsUntilRelease = 0;
int waits = 0;
std::string waitRow;

// The clock's own sleep, kept so that the watching one can pass each call on to it.
void (*plainSleep)(int) = nullptr;

void SleepWatched(int ms) {
    // Only sleeps of 100 ms are taken for waits on the lock; others pass through uncounted.
    if (ms == 100) {
        ++waits;
        waitRow = ScreenRowText(12);
        // The lock is let go inside the wait itself, so the next attempt finds it free. From 3 the
        // counter reaches 0 in the third wait. With no lock set, the counter is not touched.
        if (heldLock != nullptr && --sleepsUntilRelease == 0)
            UnlockBase(*heldLock);
    }
    plainSleep(ms);
}

void WatchWaits() {
    // Without this test a second call would save SleepWatched as the plain sleep, and it would
    // then call itself without end.
    if (Machine.sleep != SleepWatched) {
        plainSleep = Machine.sleep;
        Machine.sleep = SleepWatched;
    }
    waits = 0;
}

TEST_F(BaseFileTest, AStoreWaitsForAnotherProgramsLockAndGivesUpWithNothingChanged) {
    const std::string image = BaseImage(2, 1);
    WriteFile(BaseFileName, image);
    BaseLock other;
    ASSERT_EQ(IoOk, LockBase(other, BaseFileName, FileLockKind::Exclusive));
    BaseLock reader;
    // An exclusive lock keeps readers out too, not just other writers.
    EXPECT_EQ(IoLocked, LockBase(reader, BaseFileName, FileLockKind::Shared));

    PrepareExamination();
    HeadlessType(" ");
    WatchWaits();
    EXPECT_FALSE(StoreCurrentExamination());
    ExpectExaminationKept();
    EXPECT_EQ(image, ReadFile(BaseFileName));
    // Five seconds of the notice, then the store is given up.
    EXPECT_EQ(50, waits);
    EXPECT_NE(std::string::npos, waitRow.find("БАЗА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ, ЖДУ..."));
    EXPECT_NE(std::string::npos, LastWaitRow().find("НЕ ЗАПИСАНО! БАЗА ЗАНЯТА ДРУГОЙ ПРОГРАММОЙ"));
    EXPECT_EQ(std::string::npos, ScreenText().find("ЖДУ")) << "the notice is gone";

    // The other program is done while the shell waits: the store goes through.
    heldLock = &other;
    sleepsUntilRelease = 3;
    // Starts the count from 0 again, so that the 50 waits of the store given up are not added to
    // the next.
    WatchWaits();
    EXPECT_TRUE(StoreCurrentExamination());
    // The lock is a local object. A pointer left behind would be used by a later wait, after the
    // object is gone.
    heldLock = nullptr;
    EXPECT_EQ(3, waits);
    EXPECT_EQ(BaseImage(2, 0) + Bytes(StoredExamination()), ReadFile(BaseFileName));
}

// A store of unknown outcome, then another program changes the file before the retry: a
// deletion moves the record down, or a store of its own lands behind it. The retry looks
// for the record wherever it stands and stores nothing.
TEST_F(BaseFileTest, AStoreOfUnknownOutcomeIsSaidSoAndItsRetryFindsTheRecordWhereverItStands) {
    if (!FileFaultSeamBuilt())
        GTEST_SKIP() << "this build has no fault seam";
    const std::string appended = Bytes(LiveRecord(7));
    struct Case {
        const char* meanwhile;
        // A plain function pointer, so the lambdas cannot capture the other program's record and
        // are handed it instead.
        void (*change)(const std::string& appended);
        int at;           // where the record stands after the change
        std::size_t size; // records in the file after the retry
    };
    // The store puts its record into the free slot at index 2. A deletion of record 0 moves it to
    // index 1, and the file keeps its 3 slots. A record added behind leaves it at 2 and makes the
    // file 4 long.
    const Case cases[] = {
        {"a deletion before it",
         [](const std::string&) {
             ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::Never));
             ASSERT_EQ(IoOk, DeleteRecord(ShellBase, 0));
         },
         1, 3},
        {"another store behind it",
         [](const std::string& record) {
             WriteFile(BaseFileName, ReadFile(BaseFileName) + record);
         },
         2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        WriteFile(BaseFileName, BaseImage(2, 1));
        PrepareExamination();
        // The close fails, and so does the look back: the record is there, unconfirmed.
        HeadlessType(" ");
        FailTheStoresClose(true);
        EXPECT_FALSE(StoreCurrentExamination());
        ExpectFaultsTaken();
        EXPECT_TRUE(ExamState.ResultsUnsaved);
        EXPECT_NE(std::string::npos, LastWaitRow().find("НЕ УДАЛОСЬ ПРОВЕРИТЬ, ЗАПИСАНО ЛИ!"));

        // The change comes after the failed store and before the retry, so the place where the
        // record was written may no longer hold it.
        c.change(appended);
        // The faults are gone by now, so the answer comes from the search in the changed file, and
        // the unsaved flag is cleared without a second write.
        EXPECT_TRUE(StoreCurrentExamination());
        EXPECT_FALSE(ExamState.ResultsUnsaved);
        const std::string after = ReadFile(BaseFileName);
        EXPECT_EQ(Bytes(StoredExamination()), RecordAt(after, c.at));
        EXPECT_EQ(c.size * 177, after.size()) << "stored once";
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    }
}

TEST_F(BaseFileTest, AFileLargerThanAnyDatabaseIsNeverReadWhole) {
    // 40 GB, sparse: a deletion and an edit refuse it, nothing of it is held in memory.
    WriteFile(BaseFileName, BaseImage(3, 0));
    // The suffix matters: 40 << 30 does not fit in an int.
    constexpr uintmax_t Huge = 40ull << 30;
    fs::resize_file(BaseFileName, Huge);
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::Never));
    // These are the true bytes of record 0, so the refusals below are due to the size and not to a
    // record that differs from the one shown.
    BaseRecordBytes shown = EncodeBaseRecord(LiveRecord(0));
    EXPECT_EQ(ChangeResult::TooLarge, DeleteShownRecord(ShellBase, 0, shown).result);
    EXPECT_EQ(ChangeResult::TooLarge, RewriteShownInfo(ShellBase, 0, shown, "x").result);
    EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    EXPECT_EQ(Huge, fs::file_size(BaseFileName));
    // Reads just the first three records, because loading the whole file for a comparison would
    // take 40 GB.
    std::ifstream in(BaseFileName, std::ios::binary);
    std::string start(3 * 177, '\0');
    in.read(start.data(), std::streamsize(start.size()));
    EXPECT_EQ(BaseImage(3, 0), start);
    fs::remove(BaseFileName);
}

TEST_F(BaseFileTest, NewFilesAreTheOwnersAndTheGroupsOnlyInASharedFolder) {
    // The mask keeps the nine permission bits and leaves off set-id and sticky bits, which would
    // spoil the comparison.
    const auto mode = [](const char* name) {
        return fs::status(name).permissions() & fs::perms::all;
    };
    PrepareExamination();
    // No base exists yet, so the keys answer the question with "ДА", and the base and its lock
    // file are created by the store itself.
    HeadlessType(Down + "\r");
    ASSERT_TRUE(StoreCurrentExamination());
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, mode(BaseFileName));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, mode("tav.BAZ.lock"));

    // An existing file keeps its permissions through a replacement.
    fs::permissions(BaseFileName, fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::Never));
    // An edit replaces the file by a new one, which would be private to its owner if the old
    // permissions were not carried over.
    ASSERT_EQ(IoOk, RewriteInfo(ShellBase, 0, "x"));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read,
              mode(BaseFileName));
    ASSERT_EQ(IoOk, CloseBaseFile(ShellBase));

    // In a set-group-id folder the group shares the new files.
    fs::create_directory("shared");
    fs::permissions("shared", fs::perms::set_gid, fs::perm_options::add);
    // A file system may drop the bit without an error, so it is read back before the rest relies
    // on it.
    if ((fs::status("shared").permissions() & fs::perms::set_gid) == fs::perms::none)
        GTEST_SKIP() << "this file system keeps no set-group-id bit";
    FileHandle file;
    // Opened directly and under another name: the rule holds for a new file in general, not just
    // for the base.
    ASSERT_EQ(IoOk, OpenFile(file, "shared/tav.RAB", FileAccess::MakeEmpty));
    ASSERT_EQ(IoOk, CloseFile(file));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write,
              mode("shared/tav.RAB") & ~fs::perms::others_all);
    EXPECT_EQ(fs::perms::none, mode("shared/tav.RAB") & fs::perms::others_all);
}

} // namespace shared_use

namespace {

TEST_F(BaseFileTest, AFaultOfTheLockFileIsToldOfTheLockFileWithItsReason) {
    struct Case {
        const char* name;
        void (*make)();
    };
    const std::string lockName = std::string(BaseFileName) + ".lock";
    // A variable with static storage needs no capture, so the lambdas can use it and still convert
    // to plain function pointers.
    static std::string lockPath;
    lockPath = lockName;
    const Case cases[] = {
        {"a link", [] { fs::create_symlink("elsewhere", lockPath); }},
        {"a FIFO", [] { ASSERT_EQ(0, mkfifo(lockPath.c_str(), 0600)); }},
        {"a directory", [] { fs::create_directory(lockPath); }},
        {"a device", [] { fs::create_symlink("/dev/null", lockPath); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(lockName);
        const std::string image = BaseImage(1, 0);
        WriteFile(BaseFileName, image);
        c.make();
        PrepareExamination();
        HeadlessType(" ");
        EXPECT_FALSE(StoreCurrentExamination());
        ExpectExaminationKept();
        EXPECT_EQ(image, ReadFile(BaseFileName));
        const std::string shown = LastWaitRow();
        EXPECT_NE(std::string::npos,
                  shown.find("НЕ ЗАПИСАНО! ОШИБКА ФАЙЛА tav.BAZ.lock: НЕ ОБЫЧНЫЙ ФАЙЛ"))
            << shown;
        // A fault of the base itself is shown as "tav.BAZ," with a comma and its code. That form
        // must be absent, while the name of the lock file does not contain it.
        EXPECT_EQ(std::string::npos, shown.find("tav.BAZ,")) << shown;
        // A deletion names the same file.
        ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::Never));
        BaseRecordBytes shownBytes = {};
        // Reading a record still works with the unusable lock file; it is the change that needs
        // the lock.
        ASSERT_EQ(IoOk, ReadBaseRecords(ShellBase, 0, 1, shownBytes.data()));
        const ChangeOutcome deleted = DeleteShownRecord(ShellBase, 0, shownBytes);
        EXPECT_EQ(ChangeResult::NotDone, deleted.result);
        EXPECT_EQ(IoNotRegularFile, deleted.code);
        // Asked while the base is still open and right after the failure, since it tells of the
        // last one: the code alone would not show which of the two files was meant.
        EXPECT_EQ(BaseFailurePlace::LockFile, LastBaseFailurePlace(ShellBase));
        EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
        fs::remove_all(lockName);
    }
}

TEST_F(BaseFileTest, LeftoversOfKilledReplacementsOlderThanADayGoWithTheNextChange) {
    WriteFile(BaseFileName, BaseImage(2, 0));
    // A temporary name is the base's own name, eight hex digits and ".new". The third name follows
    // the same pattern but belongs to a different file.
    const std::string old = std::string(BaseFileName) + ".0badf00d.new";
    const std::string fresh = std::string(BaseFileName) + ".0000beef.new";
    const std::string other = "tav.dat.0badf00d.new";
    for (const std::string& name : {old, fresh, other})
        WriteFile(name, "left behind");
    // 25 hours, so the age is clearly past a day. It is set after the files are written, since
    // writing would make them new again.
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(25);
    fs::last_write_time(old, dayAgo);
    // Made just as old, so that only its name can be the reason why it stays.
    fs::last_write_time(other, dayAgo);
    ASSERT_EQ(IoOk, OpenBaseFile(ShellBase, BaseCreation::Never));
    BaseRecordBytes shown = {};
    ASSERT_EQ(IoOk, ReadBaseRecords(ShellBase, 0, 1, shown.data()));
    // The removal comes with a change that succeeds; opening and reading the base are not what the
    // test relies on.
    EXPECT_EQ(ChangeResult::Done, DeleteShownRecord(ShellBase, 0, shown).result);
    EXPECT_EQ(IoOk, CloseBaseFile(ShellBase));
    EXPECT_FALSE(fs::exists(old));
    // One that may be another program's replacement under way, and another file's, stay.
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
}

} // namespace
