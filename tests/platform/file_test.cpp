// The file layer on POSIX: only regular files are opened, none is waited for, and the
// replacement of a whole file leaves the old one whole whatever fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/file_faults.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(FileLayer, OnlyRegularFilesOpenInEveryAccessAndNothingWaits) {
    fs::create_directory("dir");
    // On POSIX a plain open of a FIFO for reading blocks until a writer comes, so an open that
    // waits would hang the test here.
    ASSERT_EQ(0, mkfifo("fifo", 0600));
    fs::create_symlink("/dev/zero", "zero");
    // The destructor closes the descriptor even when a failed ASSERT leaves the test early.
    struct Socket {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ~Socket() { close(fd); }
    } listener;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "socket");
    // Binding is what creates the name "socket" in the folder; no listening is needed for that.
    ASSERT_EQ(0, bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    for (const char* name : {"dir", "fifo", "zero", "socket"}) {
        for (FileAccess access : {FileAccess::Read, FileAccess::Update, FileAccess::OpenOrMake,
                                  FileAccess::MakeEmpty}) {
            FileHandle file;
            EXPECT_EQ(IoNotRegularFile, OpenFile(file, name, access)) << name;
            EXPECT_FALSE(FileIsOpen(file));
        }
    }
    FileHandle missing;
    // Update does not create a file: an absent name is reported as missing.
    EXPECT_EQ(IoFileMissing, OpenFile(missing, "absent", FileAccess::Update));
}

TEST(FileLayer, AnOpenedFileBlocksAgainAndMakeEmptyEmptiesIt) {
    WriteFileBytes("data", "0123456789");
    FileHandle file;
    ASSERT_EQ(IoOk, OpenFile(file, "data", FileAccess::Update));
    // However the open avoids waiting, the handle it returns must have O_NONBLOCK cleared.
    EXPECT_EQ(0, fcntl(int(file.handle), F_GETFL) & O_NONBLOCK);
    char bytes[16] = {};
    std::size_t got = 0;
    // Sixteen bytes are asked for at offset 8 of a ten-byte file: two arrive, and the short read
    // still counts as IoOk.
    ASSERT_EQ(IoOk, ReadFileAt(file, 8, bytes, sizeof bytes, got));
    EXPECT_EQ(2u, got) << "short only at the end";
    // Offset 12 lies two bytes past the end, so the write leaves a gap and the size becomes 12 + 2
    // = 14.
    ASSERT_EQ(IoOk, WriteFileAt(file, 12, "ab", 2));
    int64_t size = 0;
    ASSERT_EQ(IoOk, FileSize(file, size));
    EXPECT_EQ(14, size);
    ASSERT_EQ(IoOk, CloseFile(file));
    ASSERT_EQ(IoOk, OpenFile(file, "data", FileAccess::MakeEmpty));
    ASSERT_EQ(IoOk, CloseFile(file));
    EXPECT_EQ("", ReadFileBytes("data"));
}

TEST(FileLayer, AReplacementKeepsThePermissionsOfTheFileItReplaces) {
    WriteFileBytes("data", "old");
    // Unlike the 0644 a new file gets under the common umask 022, so a mode that was not carried
    // over would show.
    ASSERT_EQ(0, chmod("data", 0600));
    ReplacementFile replacement;
    ASSERT_EQ(IoOk, BeginReplacement(replacement, "data"));
    ASSERT_EQ(IoOk, WriteFileAt(replacement.file, 0, "new", 3));
    ASSERT_EQ(IoOk, CommitReplacement(replacement));
    struct stat status = {};
    ASSERT_EQ(0, stat("data", &status));
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(0600u, status.st_mode & 07777);
    EXPECT_EQ("new", ReadFileBytes("data"));
}

TEST(FileLayer, AReplacementThatFailsAnywhereLeavesTheOldFile) {
    int steps = 0;
    for (int n = 1;; ++n) {
        WriteFileBytes("data", "old");
        InjectFileFault(n, IoResult{EIO});
        ReplacementFile replacement;
        IoResult result = BeginReplacement(replacement, "data");
        if (result == IoOk)
            result = WriteFileAt(replacement.file, 0, "new content", 11);
        if (result == IoOk)
            result = CommitReplacement(replacement);
        else
            AbandonReplacement(replacement);
        bool taken = FileFaultTaken();
        InjectFileFault(0, IoOk);
        for (const auto& entry : fs::directory_iterator("."))
            EXPECT_NE(".new", entry.path().extension()) << n << " " << entry.path();
        if (!taken) {
            EXPECT_EQ(IoOk, result);
            EXPECT_EQ("new content", ReadFileBytes("data"));
            break;
        }
        ++steps;
        EXPECT_EQ(IoResult{EIO}, result) << n;
        // Once renamed, only the directory's flush is left to fail: the new content stands.
        EXPECT_EQ(replacement.renamed ? "new content" : "old", ReadFileBytes("data")) << n;
    }
    EXPECT_EQ(10, steps) << "check, its close, new file, its mode, write, flush, its name, close, "
                            "rename, directory";
}

} // namespace

namespace {

// A symbolic link and a hard link planted at the names a replacement tries first: both are
// passed over, the files they lead to keep their bytes and modes, and the name replaced is
// a plain file afterwards.
TEST(FileLayer, LinksPlantedAtTheTemporaryNamesChangeNoOtherFile) {
    WriteFileBytes("victim", "someone else's");
    // The victim's mode differs from that of "data", so a mode set through one of the links would
    // show below.
    ASSERT_EQ(0, chmod("victim", 0644));
    WriteFileBytes("data", "old");
    ASSERT_EQ(0, chmod("data", 0600));
    fs::create_symlink("victim", "data.aaaaaaaa.new");
    fs::create_hard_link("victim", "data.bbbbbbbb.new");
    // A dangling link: creating a file through it would make "nowhere", which must not exist
    // afterwards.
    fs::create_symlink("nowhere", "data.cccccccc.new");
    // The names are tried in this order. The first three are taken, so the replacement has to
    // settle on the fourth.
    ForceTemporarySuffixes({"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd"});
    ASSERT_EQ(IoOk, ReplaceWholeFile("data", "new", 3));
    // Takes the forced names back, so later replacements choose their own.
    ForceTemporarySuffixes({});
    EXPECT_EQ("new", ReadFileBytes("data"));
    EXPECT_FALSE(fs::is_symlink("data"));
    // One link shows that "data" is a file of its own and not another name of the victim, which
    // keeps its two.
    EXPECT_EQ(1u, fs::hard_link_count("data"));
    EXPECT_EQ("someone else's", ReadFileBytes("victim"));
    EXPECT_EQ(2u, fs::hard_link_count("victim"));
    struct stat status = {};
    ASSERT_EQ(0, stat("victim", &status));
    EXPECT_EQ(0644u, status.st_mode & 07777);
    ASSERT_EQ(0, stat("data", &status));
    EXPECT_EQ(0600u, status.st_mode & 07777);
    EXPECT_FALSE(fs::exists("nowhere"));
    // The temporary file became "data" by renaming, so its name must be gone.
    EXPECT_FALSE(fs::exists("data.dddddddd.new"));
    // Only the replacement's own name was ever removed: the planted ones stand.
    EXPECT_TRUE(fs::is_symlink("data.aaaaaaaa.new"));
    EXPECT_TRUE(fs::exists("data.bbbbbbbb.new"));
}

TEST(FileLayer, TwoReplacementsAtOnceNeverShareATemporaryFile) {
    WriteFileBytes("data", "old");
    ReplacementFile first, second;
    ASSERT_EQ(IoOk, BeginReplacement(first, "data"));
    ASSERT_EQ(IoOk, BeginReplacement(second, "data"));
    FileIdentity one, other;
    ASSERT_EQ(IoOk, IdentifyFile(first.file, one));
    ASSERT_EQ(IoOk, IdentifyFile(second.file, other));
    EXPECT_NE(one, other);
    // Where the system has files without a name, neither has one until it is complete.
    if (first.unnamed) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(std::vector<std::string>{"data"}, names);
    }
    ASSERT_EQ(IoOk, WriteFileAt(first.file, 0, "first", 5));
    ASSERT_EQ(IoOk, WriteFileAt(second.file, 0, "second", 6));
    ASSERT_EQ(IoOk, CommitReplacement(first));
    ASSERT_EQ(IoOk, CommitReplacement(second));
    EXPECT_EQ("second", ReadFileBytes("data")) << "the later one, whole";
}

// Locks exclude each other between handles of one program too, as between programs.
TEST(FileLayer, AnExclusiveLockKeepsEveryOtherHandleOut) {
    WriteFileBytes("lock", "");
    FileHandle a, b;
    ASSERT_EQ(IoOk, OpenFile(a, "lock", FileAccess::OpenHere));
    ASSERT_EQ(IoOk, OpenFile(b, "lock", FileAccess::OpenHere));
    ASSERT_EQ(IoOk, LockFile(a, FileLockKind::Shared));
    EXPECT_EQ(IoOk, LockFile(b, FileLockKind::Shared));
    // The shared lock of a stands in the way, although b holds a shared lock itself.
    EXPECT_EQ(IoLocked, LockFile(b, FileLockKind::Exclusive));
    ASSERT_EQ(IoOk, UnlockFile(a));
    // b still holds its shared lock and is now the sole holder, so it can turn it into an
    // exclusive one.
    EXPECT_EQ(IoOk, LockFile(b, FileLockKind::Exclusive));
    EXPECT_EQ(IoLocked, LockFile(a, FileLockKind::Shared));
    ASSERT_EQ(IoOk, CloseFile(b));
    EXPECT_EQ(IoOk, LockFile(a, FileLockKind::Exclusive)) << "released with its handle";
    fs::create_symlink("lock", "link");
    FileHandle c;
    // The link leads to a regular file and is refused all the same: OpenHere does not follow
    // links.
    EXPECT_EQ(IoNotRegularFile, OpenFile(c, "link", FileAccess::OpenHere));
    EXPECT_EQ(IoExists, OpenFile(c, "link", FileAccess::MakeNew)) << "taken, never followed";
    EXPECT_EQ(IoExists, OpenFile(c, "lock", FileAccess::MakeNew));
}

// The one bounded whole-file read: a file within its limit whole, a longer one refused or
// cut as the caller says, appended to what the buffer held; a failed read keeps its code.
TEST(FileLayer, AWholeFileIsReadWithinItsLimitOrRefusedOrCut) {
    WriteFileBytes("ten", "0123456789");
    struct Case {
        int64_t limit;
        OversizedFile oversized;
        IoResult result;
        std::string bytes;
    };
    const Case cases[] = {
        {10, OversizedFile::Refused, IoOk, ">0123456789"},
        {9, OversizedFile::Refused, IoTooLarge, ">"},
        {4, OversizedFile::Cut, IoOk, ">0123"},
        {0, OversizedFile::Cut, IoOk, ">"},
    };
    for (const Case& c : cases) {
        FileHandle file;
        ASSERT_EQ(IoOk, OpenFile(file, "ten", FileAccess::Read));
        std::string bytes = ">";
        EXPECT_EQ(c.result, ReadWholeFile(file, bytes, c.limit, c.oversized)) << c.limit;
        EXPECT_EQ(c.bytes, bytes) << c.limit;
        EXPECT_EQ(IoOk, CloseFile(file));
    }
    FileHandle file;
    ASSERT_EQ(IoOk, OpenFile(file, "ten", FileAccess::Read));
    std::vector<uint8_t> bytes;
    InjectFileFaultOn(FileOperation::Read, 1, IoResult(EIO));
    EXPECT_EQ(IoResult(EIO), ReadWholeFile(file, bytes, 100, OversizedFile::Refused));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(IoOk, CloseFile(file));
}

} // namespace

namespace {

// A link is followed only when it is the user's own: another user's link at a name is refused
// by every way of opening it and by a replacement, and the file it leads to keeps its bytes.
TEST(FileLayer, AnotherUsersLinkIsNeverFollowed) {
    WriteFileBytes("target", "someone else's");
    fs::create_symlink("target", "own");
    FileHandle own;
    ASSERT_EQ(IoOk, OpenFile(own, "own", FileAccess::Update)) << "the user's own link";
    ASSERT_EQ(IoOk, CloseFile(own));
    fs::create_symlink("target", "foreign");
    const uid_t stranger = geteuid() == 0 ? 4272 : geteuid();
    if (lchown("foreign", stranger, stranger) != 0 || stranger == geteuid())
        GTEST_SKIP() << "only root can give a link to another user";
    for (FileAccess access :
         {FileAccess::Read, FileAccess::Update, FileAccess::OpenOrMake, FileAccess::MakeEmpty}) {
        FileHandle file;
        EXPECT_EQ(IoForeignLink, OpenFile(file, "foreign", access)) << int(access);
    }
    EXPECT_EQ(IoForeignLink, ReplaceWholeFile("foreign", "new", 3));
    EXPECT_EQ("foreign", ResolvedFileName("foreign"));
    EXPECT_EQ("someone else's", ReadFileBytes("target"));
    EXPECT_TRUE(fs::is_symlink("foreign"));
}

} // namespace
