/*
 * Checks DiskFiles on real directories, files, links, pipes and devices, along with the wildcard
 * matcher and the mapping from errno to error numbers. A fixture test starts with an empty folder
 * that `files` is bound to, plants entries there, calls through `files` and then looks at the disk
 * by other means, so that what a call reports and what it did are checked apart. Expected failures
 * pass through faultOf, which yields the error number to compare. Limits such as read-only modes
 * and a file size cap are set up inside the tests that need them.
 */
#include "platform/posix/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "support/scratch.h"

namespace ohm {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so no test sees the entries another one
// made.
class DiskFilesTest : public ::testing::Test {
protected:
    // The body runs after the members are initialised, so `files` is constructed with the path of
    // a folder that does not exist until this line.
    DiskFilesTest() { fs::create_directory(dir); }

    // Goes around `files`, so that preparing a test does not rely on the code being tested.
    void put(const std::string& name, const std::string& bytes) const { test::writeBytes(dir / name, bytes); }
    // Takes a full path, unlike `get`, so that a test can also read a file outside `work`.
    static std::string contents(const fs::path& path) { return test::readBytes(path); }
    std::string get(const std::string& name) const { return contents(dir / name); }
    // Sorted because directory iteration has no defined order. Subfolders, links and dot files are
    // included, so a stray temporary file shows up in the comparison.
    std::vector<std::string> entries(const fs::path& where) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(where)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The files live in `work`; `outer` shows whether anything escaped from it.
    const test::TemporaryDirectory scratch;
    // Members are initialised in the order they are declared, and `outer`, `dir` and `files` each
    // use the one before; moving one up would read an object not yet built.
    const fs::path outer = scratch.path();
    const fs::path dir = outer / "work";
    DiskFiles files{dir.string()};
};

using test::faultOf;
using test::FileSizeLimit;

// Root is not held back by permission bits, so the read-only tests would see their writes succeed
// and are skipped.
const bool runningAsRoot = ::geteuid() == 0;

TEST_F(DiskFilesTest, UnsafeNamesAreRefusedAndNothingIsCreatedAnywhere) {
    // The name with a zero byte is built with an explicit length of 3, as a plain literal would
    // stop after the "a". The last name, 300 letters, exceeds the 255 bytes that common Linux file
    // systems allow.
    const std::vector<std::string> names = {
        "", ".", "..", "a/b", "../x", "/tmp/x", "x/", std::string("a\0b", 3), "a\nb", "\x1b[2J", std::string(300, 'A'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE("name \"" + name + "\"");
        // Reading records belongs here too, since it creates a missing file and could leave
        // something behind as easily as a write.
        EXPECT_EQ(faultOf([&] { files.readRecord(name, 4, 1); }), ERR_BAD_FILE_NAME);
        EXPECT_EQ(faultOf([&] { files.writeRecord(name, 4, 1, "abcd"); }), ERR_BAD_FILE_NAME);
        EXPECT_EQ(faultOf([&] { files.writeText(name, "x"); }), ERR_BAD_FILE_NAME);
        EXPECT_EQ(faultOf([&] { files.readText(name, 100); }), ERR_BAD_FILE_NAME);
        EXPECT_EQ(faultOf([&] { files.remove(name); }), ERR_BAD_FILE_NAME);
    }
    // The parent folder is examined as well, because a name like "../x" would end up there and not
    // in `work`.
    EXPECT_EQ(entries(outer), std::vector<std::string>{"work"});
    EXPECT_TRUE(entries(dir).empty());
    EXPECT_EQ(faultOf([&] { files.list("../*"); }), ERR_BAD_FILE_NAME);
}

TEST_F(DiskFilesTest, OddButPlainNamesWork) {
    // An empty typed name gives ".FRM"; CP437 letters are stored in UTF-8 and
    // listed back in CP437.
    files.writeText(".FRM", "a");
    EXPECT_EQ(files.readText(".FRM", 100), "a");
    const Text pi = cp437("π.FRM");
    files.writeText(pi, "b");
    EXPECT_EQ(get("π.FRM"), "b");
    EXPECT_EQ(files.readText(pi, 100), "b");
    EXPECT_EQ(files.list("*.FRM").names, (std::vector<Text>{".FRM", pi}));
}

TEST_F(DiskFilesTest, ReadingAMissingRecordFileCreatesItEmpty) {
    // The four zero bytes are made up for the caller and not stored: the file that the call
    // creates stays at length 0.
    EXPECT_EQ(files.readRecord("OHMWISE.CLR", 4, 1), std::string(4, '\0'));
    ASSERT_TRUE(fs::exists(dir / "OHMWISE.CLR"));
    EXPECT_EQ(fs::file_size(dir / "OHMWISE.CLR"), 0u);
}

// Records count from 1, and record n of length 4 starts at byte (n - 1) * 4. Record 2 therefore
// starts at byte 4, finds "EF" and is filled up with two zeros; record 9 starts at byte 32, past
// the 6 bytes, and is all zeros. Reading must not lengthen the file.
TEST_F(DiskFilesTest, RecordsReadZeroPaddedPastTheEnd) {
    put("R", "ABCDEF");
    EXPECT_EQ(files.readRecord("R", 4, 1), "ABCD");
    EXPECT_EQ(files.readRecord("R", 4, 2), std::string("EF\0\0", 4));
    EXPECT_EQ(files.readRecord("R", 4, 9), std::string(4, '\0'));
    EXPECT_EQ(get("R"), "ABCDEF");
}

TEST_F(DiskFilesTest, FileLengthIsTheSizeOnDiskWithoutReadingTheFile) {
    // A sparse file far larger than memory has its length told at once.
    const std::uintmax_t huge = std::uintmax_t{1} << 40;
    put("EMPTY", "");
    put("SIX", "ABCDEF");
    put("HUGE", "ABCD");
    fs::resize_file(dir / "HUGE", huge);
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"EMPTY", 0}, {"SIX", 6}, {"HUGE", static_cast<std::int64_t>(huge)}};
    for (const auto& [name, length] : cases) EXPECT_EQ(files.fileLength(name), length) << name;
    EXPECT_EQ(files.readRecord("HUGE", 4, 1), "ABCD");

    fs::create_directory(dir / "SUB");
    // std::filesystem cannot make a pipe, hence the system call. ASSERT stops the test if that
    // fails, as the check on "PIPE" would then mean nothing.
    ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0600), 0);
    EXPECT_EQ(faultOf([&] { files.fileLength("NONE"); }), ERR_FILE_NOT_FOUND);
    EXPECT_EQ(faultOf([&] { files.fileLength("SUB"); }), ERR_PATH_FILE_ACCESS);
    EXPECT_EQ(faultOf([&] { files.fileLength("PIPE"); }), ERR_PATH_FILE_ACCESS);
    EXPECT_EQ(faultOf([&] { files.fileLength("../SIX"); }), ERR_BAD_FILE_NAME);
    EXPECT_FALSE(fs::exists(dir / "NONE")) << "asking for a length creates nothing";
}

TEST_F(DiskFilesTest, WritingARecordChangesExactlyItsBytes) {
    struct Case {
        const char* what;
        // Tells a missing file from an empty one, as `before` is "" for both.
        bool exists;
        std::string before;
        long number;
        std::string after;
    };
    // In the last row record 3 starts at byte 8 while the file ends after 2, so bytes 2 to 7
    // become six zeros and the result is 12 bytes long. The row for record 2 replaces bytes 4 to 7
    // and leaves "IJ" after them alone.
    const std::vector<Case> cases = {
        {"missing file", false, "", 1, "wxyz"},
        {"empty file", true, "", 1, "wxyz"},
        {"longer file, record 1", true, "ABCDEFGHIJ", 1, "wxyzEFGHIJ"},
        {"longer file, record 2", true, "ABCDEFGHIJ", 2, "ABCDwxyzIJ"},
        {"short file, gap zero-filled", true, "AB", 3, std::string("AB\0\0\0\0\0\0wxyz", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the previous row's file, without which the row for a missing file would
        // depend on its place in the table. Removing a file that is not there is no error.
        fs::remove(dir / "R");
        if (c.exists) put("R", c.before);
        files.writeRecord("R", 4, c.number, "wxyz");
        EXPECT_EQ(get("R"), c.after);
    }
}

TEST_F(DiskFilesTest, BadRecordNumbersAndLengths) {
    put("R", "ABCD");
    EXPECT_EQ(faultOf([&] { files.readRecord("R", 4, 0); }), 63);
    EXPECT_EQ(faultOf([&] { files.writeRecord("R", 4, -1, "wxyz"); }), 63);
    // Record 2^62 of length 4 would start at 2^64 - 4, more than a signed 64-bit offset holds, so
    // the number has to be refused before the offset is used.
    EXPECT_EQ(faultOf([&] { files.writeRecord("R", 4, 1L << 62, "wxyz"); }), 63);
    // The data must fill the record exactly; three bytes for a length of four are refused rather
    // than padded.
    EXPECT_EQ(faultOf([&] { files.writeRecord("R", 4, 1, "wxy"); }), ERR_BAD_FILE_MODE);
    EXPECT_EQ(faultOf([&] { files.readRecord("R", 0, 1); }), ERR_BAD_FILE_MODE);
    EXPECT_EQ(get("R"), "ABCD");
}

TEST_F(DiskFilesTest, WritesNeverFollowALinkOutOfTheDirectory) {
    const fs::path outside = outer / "outside";
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, dir / "LINK");
    // The two ways of writing treat a link differently: a record is written in place, so the link
    // is refused, while a text save puts a new file where the link was.
    EXPECT_EQ(faultOf([&] { files.writeRecord("LINK", 4, 1, "wxyz"); }), ERR_PATH_FILE_ACCESS);
    // Replacing a text file replaces the link itself.
    files.writeText("LINK", "new");
    EXPECT_FALSE(fs::is_symlink(dir / "LINK"));
    EXPECT_EQ(get("LINK"), "new");
    EXPECT_EQ(contents(outside), "keep");
    // Opening records through a link to nowhere creates nothing outside.
    fs::create_symlink(outer / "nowhere", dir / "DANGLING");
    // Asks for some fault without fixing its number; 0 stands for a call that raised none.
    EXPECT_NE(faultOf([&] { files.readRecord("DANGLING", 4, 1); }), 0);
    EXPECT_FALSE(fs::exists(outer / "nowhere"));
}

TEST_F(DiskFilesTest, FailuresCarryTheFileErrorNumbers) {
    fs::create_directory(dir / "SUB.FRM");
    // Nobody opens the other end of this pipe, so an ordinary blocking open would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0600), 0);
    EXPECT_EQ(faultOf([&] { files.readText("NONE.FRM", 100); }), ERR_FILE_NOT_FOUND);
    EXPECT_EQ(faultOf([&] { files.remove("NONE.FRM"); }), ERR_FILE_NOT_FOUND);
    EXPECT_EQ(faultOf([&] { files.readText("SUB.FRM", 100); }), ERR_PATH_FILE_ACCESS);
    EXPECT_EQ(faultOf([&] { files.remove("SUB.FRM"); }), ERR_PATH_FILE_ACCESS);
    EXPECT_EQ(faultOf([&] { files.writeRecord("SUB.FRM", 4, 1, "abcd"); }), ERR_PATH_FILE_ACCESS);
    EXPECT_EQ(faultOf([&] { files.writeText("SUB.FRM", "x"); }), ERR_PATH_FILE_ACCESS);
    EXPECT_TRUE(fs::is_directory(dir / "SUB.FRM"));
    // A pipe is no file: refused, not waited on.
    EXPECT_EQ(faultOf([&] { files.readText("PIPE", 100); }), ERR_PATH_FILE_ACCESS);
    EXPECT_EQ(faultOf([&] { files.readRecord("PIPE", 4, 1); }), ERR_PATH_FILE_ACCESS);
    EXPECT_EQ(faultOf([&] { files.writeRecord("PIPE", 4, 1, "abcd"); }), ERR_PATH_FILE_ACCESS);
    // Saving never puts a file in the place of a device or a link to one
    // (as root, /dev/null or /dev/stdout would otherwise become a plain file).
    // Only this directory's own entries are at stake here, whatever happens.
    fs::create_symlink("/dev/null", dir / "TO_DEVICE");
    std::vector<std::string> devices{"TO_DEVICE"};
    // Without the needed privilege mknod fails and the loop runs on the link alone.
    if (::mknod((dir / "NULL").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) devices.push_back("NULL");  // root only
    for (const std::string& name : devices) {
        EXPECT_EQ(faultOf([&] { files.writeText(name, "x"); }), ERR_PATH_FILE_ACCESS) << name;
        EXPECT_EQ(faultOf([&] { files.writeTextNamed(name, "x"); }), ERR_PATH_FILE_ACCESS) << name;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "TO_DEVICE"));
    // A second entry means that mknod succeeded, so there is a device node to look for.
    if (devices.size() > 1) {
        EXPECT_TRUE(fs::is_character_file(dir / "NULL"));
    }

    put("plain", "x");
    // Building a DiskFiles on a bad directory raises nothing here; the fault is expected from the
    // first call that uses it.
    DiskFiles missingDirectory((outer / "missing").string());
    DiskFiles fileAsDirectory((dir / "plain").string());
    // The system reports ENOENT both for a missing file and for a missing directory, yet the
    // numbers expected here and for "NONE.FRM" differ, so errno alone cannot decide between them.
    EXPECT_EQ(faultOf([&] { missingDirectory.readText("A", 100); }), ERR_PATH_NOT_FOUND);
    EXPECT_EQ(faultOf([&] { fileAsDirectory.writeText("A", "x"); }), ERR_PATH_NOT_FOUND);
    EXPECT_EQ(faultOf([&] { missingDirectory.list("*"); }), ERR_PATH_NOT_FOUND);
}

// Several errno values share a number, such as EACCES, EPERM and EROFS with 70. The numbers are
// written out, so a change to the named constants does not silently change what is expected.
TEST(FaultNumberForErrno, MapsSystemErrorsToFileErrors) {
    // The conditions a test cannot bring about on demand.
    const std::vector<std::pair<int, int>> cases = {
        {ENOENT, 53}, {EACCES, 70}, {EPERM, 70},  {EROFS, 70},        {ENOSPC, 61}, {EDQUOT, 61},
        {EFBIG, 61},  {EMFILE, 67}, {ENFILE, 67}, {EIO, 72},          {ENOTDIR, 76}, {ENAMETOOLONG, 64},
        {EISDIR, 75}, {ELOOP, 75},  {EBUSY, 75},  {ENOMEDIUM, 71}, {ENXIO, 75},
    };
    for (auto [error, number] : cases) EXPECT_EQ(faultNumberForErrno(error), number) << "errno " << error;
}

TEST_F(DiskFilesTest, ReadOnlyDirectoryIsWriteProtected) {
    if (runningAsRoot) GTEST_SKIP() << "root writes into read-only directories";
    put("OLD.FRM", "old");
    // The execute bit stays so that names in the folder can still be looked up and "OLD.FRM" read
    // at the end; the missing write bit stops entries from being created, replaced or removed.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(faultOf([&] { files.writeText("NEW.FRM", "x"); }), ERR_WRITE_PROTECTED);
    EXPECT_EQ(faultOf([&] { files.writeText("OLD.FRM", "new"); }), ERR_WRITE_PROTECTED);
    // Even this read needs a writable folder, because the missing record file would have to be
    // created.
    EXPECT_EQ(faultOf([&] { files.readRecord("OHMWISE.CLR", 4, 1); }), ERR_WRITE_PROTECTED);
    EXPECT_EQ(faultOf([&] { files.remove("OLD.FRM"); }), ERR_WRITE_PROTECTED);
    EXPECT_EQ(files.readText("OLD.FRM", 100), "old");
}

TEST_F(DiskFilesTest, ReadOnlyFileIsWriteProtected) {
    if (runningAsRoot) GTEST_SKIP() << "root writes into read-only files";
    put("OHMWISE.CLR", "ABCD");
    put("OLD.FRM", "old");
    fs::permissions(dir / "OHMWISE.CLR", fs::perms::owner_read);
    fs::permissions(dir / "OLD.FRM", fs::perms::owner_read);
    EXPECT_EQ(faultOf([&] { files.writeRecord("OHMWISE.CLR", 4, 1, "wxyz"); }), ERR_WRITE_PROTECTED);
    // The folder is writable here, and renaming a new file over the old one would succeed whatever
    // the old one's mode, so the refusal has to come from checking the file itself.
    EXPECT_EQ(faultOf([&] { files.writeText("OLD.FRM", "new"); }), ERR_WRITE_PROTECTED);
    EXPECT_EQ(files.readRecord("OHMWISE.CLR", 4, 1), "ABCD");
    EXPECT_EQ(get("OLD.FRM"), "old");
}

TEST_F(DiskFilesTest, ReplacingATextFileKeepsItsPermissions) {
    put("A.FRM", "old");
    // Mode 0640 differs from the 0644 that a new file commonly gets, so a replacement made with
    // default permissions would be noticed.
    fs::permissions(dir / "A.FRM", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    files.writeText("A.FRM", "new\r\n");
    EXPECT_EQ(files.readText("A.FRM", 100), "new\r\n");
    EXPECT_EQ(fs::status(dir / "A.FRM").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"A.FRM"});
}

// The nine ordinary permission bits carry over and the three above them do not: 04755 must become
// 0755, and 01644 must become 0644.
TEST_F(DiskFilesTest, ReplacingAFileNeverCopiesItsSetIdOrStickyBits) {
    for (const mode_t mode : {04755u, 02750u, 06777u, 01644u}) {
        put("S.FRM", "old");
        // The mode is set after the content is written, because Linux can clear set-id bits when a
        // file is written to.
        ASSERT_EQ(::chmod((dir / "S.FRM").c_str(), mode), 0);
        // The word struct is required, as a function named stat hides the type.
        struct stat before {};
        ASSERT_EQ(::stat((dir / "S.FRM").c_str(), &before), 0);
        // A system may drop some of these bits without an error, and the test would then pass
        // without having tried them.
        ASSERT_EQ(before.st_mode & 07777, mode) << "the old file has the bits";
        files.writeText("S.FRM", "new");
        struct stat after {};
        ASSERT_EQ(::stat((dir / "S.FRM").c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, mode & 0777) << std::oct << mode;
    }
}

TEST_F(DiskFilesTest, ReadingATextFileReadsNoMoreThanAsked) {
    // Sparse files far larger than memory: only what is asked for is read.
    put("HUGE.FRM", "d\r\nX\r\n");
    fs::resize_file(dir / "HUGE.FRM", std::uintmax_t{5} << 30);
    const std::string start = files.readText("HUGE.FRM", 1000);
    EXPECT_EQ(start, "d\r\nX\r\n" + std::string(1000 - 6, '\0'));
    put("SHORT", "abc");
    EXPECT_EQ(files.readText("SHORT", 1000), "abc");
    // A limit shorter than the file cuts the text without raising a fault, and a limit of 0 gives
    // an empty string.
    EXPECT_EQ(files.readText("SHORT", 2), "ab");
    EXPECT_EQ(files.readText("SHORT", 0), "");
}

TEST_F(DiskFilesTest, AListingKeepsTheFirstNamesInOrderAndCountsTheRest) {
    const std::size_t most = Listing::MOST_NAMES, extra = 7;
    std::vector<Text> expected;
    // Counting from 100000 keeps the digits equal in number, so sorting by name agrees with `i`
    // and the first `most` names are the ones expected. The remaining `most` + 7 files must be
    // counted in `unlisted`.
    for (std::size_t i = 0; i < 2 * most + extra; ++i) {
        const std::string name = "F" + std::to_string(100000 + i) + ".FRM";
        put(name, "");
        if (i < most) expected.push_back(name);
    }
    const Listing listing = files.list("*.FRM");
    EXPECT_EQ(listing.names, expected);
    EXPECT_EQ(listing.unlisted, static_cast<std::int64_t>(most + extra));
    EXPECT_EQ(files.list("F100000.*").unlisted, 0);
}

TEST_F(DiskFilesTest, AFailingWriteLeavesTheOldFileWhole) {
    put("OLD.FRM", "old content\r\n");
    const std::string big(200000, 'x');
    int fault = 0;
    {
        // Lives just for this block, so the checks that follow run after it is gone. The text of
        // 200,000 bytes is far above the 4096 allowed.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        fault = faultOf([&] { files.writeText("OLD.FRM", big); });
        EXPECT_EQ(faultOf([&] { files.writeText("NEW.FRM", big); }), ERR_DISK_FULL);
        // Record 100000 of length 4 starts at byte 399,996, so even these four bytes lie beyond
        // the limit.
        EXPECT_EQ(faultOf([&] { files.writeRecord("REC", 4, 100000, "abcd"); }), ERR_DISK_FULL);
    }
    EXPECT_EQ(fault, ERR_DISK_FULL);
    EXPECT_EQ(get("OLD.FRM"), "old content\r\n");
    // No temporary file is left behind and no half new file; the record
    // file was opened (created) before its write failed.
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"OLD.FRM", "REC"}));
}

TEST_F(DiskFilesTest, ListMatchesRegularFilesByPatternInEitherCase) {
    for (const char* name : {"b.frm", "A.FRM", "c.res", "D.Frm", "x.frm.bak", "frm"}) put(name, "x");
    fs::create_directory(dir / "dir.frm");
    // The link points nowhere and, like the folder above, has a name that fits "*.FRM"; both must
    // be left out because of what they are.
    fs::create_symlink(outer / "nowhere", dir / "dead.frm");

    const Listing formulas = files.list("*.FRM");
    // The order ignores case: by byte value "D.Frm" would come before "b.frm".
    EXPECT_EQ(formulas.names, (std::vector<Text>{"A.FRM", "b.frm", "D.Frm"}));
    EXPECT_GT(formulas.freeBytes, 0);
    EXPECT_EQ(files.list("?.RES").names, std::vector<Text>{"c.res"});
    // Six of the eight entries are regular files; the folder and the dead link are not counted.
    EXPECT_EQ(files.list("*").names.size(), 6u);
    EXPECT_TRUE(files.list("*.XYZ").names.empty());
}

TEST(MatchesPattern, WildcardsAndCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"abc.frm", "*.FRM", true}, {"ABC.FRM", "*.frm", true}, {"frm", "*.FRM", false},
        {"a.frm.bak", "*.FRM", false}, {"ABC", "a?c", true},    {"AC", "a?c", false},
        {"a.b.c", "*.c", true},     {"aXbXc", "a*b*c", true},   {"aXbX", "a*b*c", false},
        {"", "*", true},            {"x", "", false},           {"ab", "a**b", true},
        {"A?", "a?", true},         {"abcd", "????", true},     {"abc", "????", false},
    };
    for (const Case& c : cases) EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    // Many stars against a long near-miss stays quick.
    EXPECT_FALSE(matchesPattern(std::string(200, 'a'), std::string(30, '*') + "b"));
}

}  // namespace
}  // namespace ohm
