/*
 * Reads, writes, lists and deletes files in one directory, turning system errors into Faults. A
 * call first checks its arguments and name, then opens the directory and works relative to that
 * descriptor, so its steps all see the same directory even if the path is renamed meanwhile.
 * Record files are changed in place at computed offsets, while text files are replaced whole
 * through a temporary file and a rename. No descriptor is kept between calls.
 */
#include "platform/posix/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

#include "platform/fault.h"
#include "platform/posix/posix_handles.h"

namespace ohm {

// Several system errors share one program error, and those not named here become 75. ENOENT means
// a missing file here; openDirectory handles it separately because there it means a missing
// directory.
int faultNumberForErrno(int error) {
    switch (error) {
        case ENOENT: return ERR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return ERR_WRITE_PROTECTED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ERR_DISK_FULL;
        case EMFILE:
        case ENFILE: return ERR_TOO_MANY_FILES;
        case EIO: return ERR_DISK_MEDIA;
        case ENODEV:
        case ENOMEDIUM: return ERR_DISK_NOT_READY;
        case ENOTDIR: return ERR_PATH_NOT_FOUND;
        case ENAMETOOLONG: return ERR_BAD_FILE_NAME;
        case ENOMEM: return ERR_OUT_OF_MEMORY;
        default: return ERR_PATH_FILE_ACCESS;  // EISDIR, ELOOP (a link), ENXIO (a pipe), ...
    }
}

namespace {

[[noreturn]] void failWith(int error) { throw Fault{faultNumberForErrno(error)}; }


// Closes now and reports a failed close (a delayed write error) as a Fault.
void closeChecked(UniqueFd& file) {
    // Ownership is given up before the close, so the destructor cannot close the same number
    // again. EINTR is not reported: on Linux the descriptor is already gone by then, and a retry
    // could close someone else's.
    const int fd = file.release();
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) failWith(errno);
}

// A name as the system spells it, when it is a plain name inside the
// directory; error 64 for anything else.
std::string plainDiskName(std::string onDisk) {
    // NAME_MAX counts bytes of the name on disk, not characters: with 255 as the limit, 86
    // characters of three UTF-8 bytes each make 258 and are refused.
    if (onDisk.empty() || onDisk == "." || onDisk == ".." || onDisk.size() > NAME_MAX) throw Fault{ERR_BAD_FILE_NAME};
    for (const char ch : onDisk) {
        const auto c = static_cast<unsigned char>(ch);
        // As unsigned values, the UTF-8 bytes from 128 up are not mistaken for negative control
        // codes.
        if (c < 32 || c == 127 || c == '/') throw Fault{ERR_BAD_FILE_NAME};
    }
    return onDisk;
}

// The name on disk for a program file name (its UTF-8 form); error 64 for
// anything that is not a plain name inside the directory.
std::string diskName(const Text& name) {
    for (const char ch : name)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127) throw Fault{ERR_BAD_FILE_NAME};  // glyphs, not names
    return plainDiskName(toUtf8(name));
}

UniqueFd openDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) throw Fault{ERR_PATH_NOT_FOUND};
        failWith(errno);
    }
    return UniqueFd(fd);
}

// Only regular files are read or written: a directory, a pipe or a device in
// the directory's place is an access error (and a pipe would never end).
void requireRegularFile(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) failWith(errno);
    if (!S_ISREG(st.st_mode)) throw Fault{ERR_PATH_FILE_ACCESS};
}

// Opens an existing file for reading. Reading may follow a link the user put
// into the directory; creating never does. With `createWhenMissing` a missing
// file is first created empty.
UniqueFd openForReading(int dir, const std::string& name, bool createWhenMissing) {
    // The first round may find the file missing and create it; the second opens it. A link to
    // nowhere gives ENOENT on opening and EEXIST on creating, both times, and so ends in the error
    // after the loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Without O_NONBLOCK, opening a pipe that has no writer would wait here before
        // requireRegularFile could refuse it. O_NOCTTY keeps a terminal from becoming the
        // controlling one.
        const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            UniqueFd file(fd);
            requireRegularFile(file.get());
            return file;
        }
        if (errno != ENOENT || !createWhenMissing) failWith(errno);
        const int created = ::openat(dir, name.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                     0666);
        if (created >= 0) {
            UniqueFd createdFile(created);
            closeChecked(createdFile);
        } else if (errno != EEXIST) {
            failWith(errno);
        }
        // EEXIST: made meanwhile, or a link to nowhere; one more look decides.
    }
    throw Fault{ERR_PATH_FILE_ACCESS};
}

// Records count from 1: record 3 of length 128 starts at 2 * 128 = 256.
off_t recordOffset(int recordLength, long number) {
    if (recordLength < 1 || recordLength > DiskFiles::MAX_RECORD_LENGTH) throw Fault{ERR_BAD_FILE_MODE};
    if (number < 1) throw Fault{ERR_BAD_RECORD_NUMBER};
    const auto index = static_cast<std::uint64_t>(number) - 1;
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    // Tests by division, before multiplying, that the end of the record as well as its start fits
    // in off_t.
    if (index > (limit - static_cast<std::uint64_t>(recordLength)) / static_cast<std::uint64_t>(recordLength))
        throw Fault{ERR_BAD_RECORD_NUMBER};
    return static_cast<off_t>(index * static_cast<std::uint64_t>(recordLength));
}

void writeAll(int fd, const char* data, std::size_t size, off_t offset, bool positioned) {
    // With SIGXFSZ ignored, a write beyond the process's file size limit fails with EFBIG, which
    // becomes error 61, instead of ending the program.
    IgnoredSignal noFileSizeSignal(SIGXFSZ);
    while (size > 0) {
        const ssize_t n = positioned ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            failWith(errno);
        }
        // No progress and no error would otherwise loop forever.
        if (n == 0) throw Fault{ERR_DISK_FULL};
        // A write may take only part of the data; the next round goes on from there. `offset`
        // matters only to pwrite.
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

// The clock, the process id and a counter make a clash unlikely but not impossible; the O_EXCL
// open in replaceFile is what settles it. Twelve digits of four bits use the low 48 bits of the
// mix.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t mix = now ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ (counter++ * 0x9E3779B97F4A7C15ULL);
    static const char digits[] = "0123456789abcdef";
    std::string name = ".ohmwise-";
    for (int i = 0; i < 12; ++i, mix >>= 4) name += digits[mix & 15];
    return name + ".tmp";
}

// Folds only a-z; bytes above 127 compare as they are, so accented letters keep their case.
int upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool lessIgnoringCase(const Text& a, const Text& b) {
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = upper(static_cast<unsigned char>(a[i]));
        const int cb = upper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    // A name that is the beginning of another comes first. Names that differ only in case fall to
    // the plain comparison, "A.TXT" before "a.txt", so the order of a listing does not depend on
    // the order of the directory.
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Keeps the first MOST_NAMES names in sort order and counts the others.
void keepFirstNames(Listing& listing) {
    std::vector<Text>& names = listing.names;
    if (names.size() <= Listing::MOST_NAMES) return;
    const auto keep = names.begin() + static_cast<std::ptrdiff_t>(Listing::MOST_NAMES);
    // Puts the smallest MOST_NAMES names before `keep`, in no particular order, without a full
    // sort. A name dropped here could not return to the front later, since further names only push
    // it back.
    std::nth_element(names.begin(), keep, names.end(), lessIgnoringCase);
    listing.unlisted += static_cast<std::int64_t>(names.size() - Listing::MOST_NAMES);
    names.erase(keep, names.end());
}

}  // namespace

// Matches without regard to ASCII case, '?' for one character and '*' for any run, even an empty
// one. Only the latest star is ever retried. For "AABC" against "*ABC", the star first takes
// nothing, 'B' fails against the second 'A', the star then takes one character and the rest fits.
// A dot is an ordinary character, so "*.*" does not match "README".
bool matchesPattern(const Text& name, const Text& pattern) {
    const auto same = [](char a, char b) {
        return upper(static_cast<unsigned char>(a)) == upper(static_cast<unsigned char>(b));
    };
    std::size_t n = 0, p = 0;
    std::size_t starPattern = Text::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != Text::npos) {
            // The star takes one character more and the pattern resumes just after it.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so anything left in the pattern other than stars means no match.
    return p == pattern.size();
}

DiskFiles::DiskFiles(std::string directory) : directory_(std::move(directory)) {}

std::string DiskFiles::readRecord(const Text& name, int recordLength, long number) {
    // The record and the name are checked before the open below, which creates a missing file; a
    // bad number thus leaves no empty file behind.
    const off_t offset = recordOffset(recordLength, number);
    const std::string onDisk = diskName(name);
    UniqueFd dir = openDirectory(directory_);
    UniqueFd file = openForReading(dir.get(), onDisk, true);
    std::string record(static_cast<std::size_t>(recordLength), '\0');
    std::size_t got = 0;
    while (got < record.size()) {
        // A read may return less than asked, so each round continues at the bytes already got.
        const ssize_t n = ::pread(file.get(), record.data() + got, record.size() - got,
                                  offset + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            failWith(errno);
        }
        if (n == 0) break;  // past the end: the rest stays zero
        got += static_cast<std::size_t>(n);
    }
    return record;
}

// Overwrites one record in place: there is no O_TRUNC, so the other records stay. A link is
// refused through O_NOFOLLOW with error 75, although readRecord follows one.
void DiskFiles::writeRecord(const Text& name, int recordLength, long number, const std::string& bytes) {
    const off_t offset = recordOffset(recordLength, number);
    if (bytes.size() != static_cast<std::size_t>(recordLength)) throw Fault{ERR_BAD_FILE_MODE};
    const std::string onDisk = diskName(name);
    UniqueFd dir = openDirectory(directory_);
    const int fd = ::openat(dir.get(), onDisk.c_str(),
                            O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) failWith(errno);
    UniqueFd file(fd);
    requireRegularFile(file.get());
    // A gap before the record reads back as zeros.
    writeAll(file.get(), bytes.data(), bytes.size(), offset, true);
    closeChecked(file);
}

void DiskFiles::writeText(const Text& name, const std::string& content) { replaceFile(diskName(name), content); }

// The name is used byte for byte as the system spells it, with no code page conversion, but must
// still be a plain name.
void DiskFiles::writeTextNamed(const std::string& systemName, const std::string& content) {
    replaceFile(plainDiskName(systemName), content);
}

namespace {
bool isDevice(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode); }
}  // namespace

// Writes the content to a new file beside the old one and renames it over the name. Until the
// rename succeeds the old file is untouched, and other programs see either the old content or the
// new, never a part.
void DiskFiles::replaceFile(const std::string& onDisk, const std::string& content) {
    UniqueFd dir = openDirectory(directory_);

    struct stat old {};
    bool keepMode = false;
    if (::fstatat(dir.get(), onDisk.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode) || isDevice(old.st_mode)) throw Fault{ERR_PATH_FILE_ACCESS};
        if (S_ISREG(old.st_mode)) {
            // A rename needs write permission on the directory only, so without this check a
            // read-only file would be replaced. The refusal comes out as error 70.
            if (::faccessat(dir.get(), onDisk.c_str(), W_OK, AT_EACCESS) != 0) failWith(errno);
            keepMode = true;
        }
        // A link is replaced by the new file and its target never written;
        // but a link to a device (/dev/stdout, as root) is no file to replace.
        struct stat target {};
        if (S_ISLNK(old.st_mode) && ::fstatat(dir.get(), onDisk.c_str(), &target, 0) == 0 && isDevice(target.st_mode))
            throw Fault{ERR_PATH_FILE_ACCESS};
    } else if (errno != ENOENT) {
        failWith(errno);
    }

    std::string temporary;
    int fd = -1;
    // Only a name already taken leads to another try; any other failure ends the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName();
        fd = ::openat(dir.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST) failWith(errno);
    }
    if (fd < 0) throw Fault{ERR_PATH_FILE_ACCESS};
    UniqueFd file(fd);
    // From here on the temporary file exists, so every failure has to remove it. The rename is the
    // last step that can throw, so the removal never follows a successful rename.
    try {
        // Only the permission bits: the set-id and sticky bits of the old file
        // are never given to a file the saving user owns.
        if (keepMode) (void)::fchmod(file.get(), old.st_mode & 0777);
        writeAll(file.get(), content.data(), content.size(), 0, false);
        // The data must reach the disk before the rename, or a power failure could leave the name
        // on an incomplete file. EINVAL comes from files that cannot be synced and is let pass.
        if (::fsync(file.get()) != 0 && errno != EINVAL) failWith(errno);
        // Closed before the rename so that a delayed write error still leaves the old file in
        // place.
        closeChecked(file);
        if (::renameat(dir.get(), temporary.c_str(), dir.get(), onDisk.c_str()) != 0) failWith(errno);
    } catch (...) {
        ::unlinkat(dir.get(), temporary.c_str(), 0);
        throw;
    }
    (void)::fsync(dir.get());  // make the rename itself durable; not every file system can
}

std::string DiskFiles::readText(const Text& name, std::size_t mostBytes) {
    return readDiskText(diskName(name), mostBytes);
}

std::string DiskFiles::readTextNamed(const std::string& systemName, std::size_t mostBytes) {
    return readDiskText(plainDiskName(systemName), mostBytes);
}

// Returns at most `mostBytes` bytes and gives no sign when the file holds more. A missing file is
// an error here, not created as in readRecord.
std::string DiskFiles::readDiskText(const std::string& onDisk, std::size_t mostBytes) {
    UniqueFd dir = openDirectory(directory_);
    UniqueFd file = openForReading(dir.get(), onDisk, false);
    try {
        // Grows with what is read, never with what the file says its size is.
        std::string content;
        char buffer[65536];
        while (content.size() < mostBytes) {
            // The last read is cut to what is still wanted: for a limit of 70000, after a full
            // 65536 at most 4464 are asked for.
            const ssize_t n = ::read(file.get(), buffer, std::min(sizeof buffer, mostBytes - content.size()));
            if (n < 0) {
                if (errno == EINTR) continue;
                failWith(errno);
            }
            if (n == 0) break;
            content.append(buffer, static_cast<std::size_t>(n));
        }
        return content;
    } catch (const std::bad_alloc&) {
        throw Fault{ERR_OUT_OF_MEMORY};
    } catch (const std::length_error&) {
        throw Fault{ERR_OUT_OF_MEMORY};
    }
}

// Opens the file rather than only looking it up, so the same rules hold as for reading: links are
// followed and anything but a regular file is error 75.
std::int64_t DiskFiles::fileLength(const Text& name) {
    const std::string onDisk = diskName(name);
    UniqueFd dir = openDirectory(directory_);
    UniqueFd file = openForReading(dir.get(), onDisk, false);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) failWith(errno);
    return static_cast<std::int64_t>(st.st_size);
}

void DiskFiles::remove(const Text& name) {
    const std::string onDisk = diskName(name);
    UniqueFd dir = openDirectory(directory_);
    // Removes the name itself: for a link, the link and not its target. With flags 0 a directory
    // is not removed.
    if (::unlinkat(dir.get(), onDisk.c_str(), 0) != 0) failWith(errno);
}

Listing DiskFiles::list(const Text& pattern) {
    for (const char c : pattern) {
        if (c == '\0' || c == '/') throw Fault{ERR_BAD_FILE_NAME};
    }
    UniqueFd dir = openDirectory(directory_);
    // closedir will close the descriptor given to fdopendir, while `dir` is still needed for
    // fstatat and fstatvfs, so the scan gets one of its own.
    const int scanFd = ::openat(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (scanFd < 0) failWith(errno);
    DIR* scan = ::fdopendir(scanFd);
    if (!scan) {
        const int error = errno;
        ::close(scanFd);
        failWith(error);
    }
    Listing listing;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is reset in each round because the calls below may have set it.
        errno = 0;
        const dirent* entry = ::readdir(scan);
        if (!entry) break;
        const std::string onDisk = entry->d_name;
        if (onDisk == "." || onDisk == "..") continue;
        const Text shown = utf8ToCp437(onDisk);
        if (!matchesPattern(shown, pattern)) continue;
        struct stat st {};
        // Follows links, so a link to a regular file is listed. A link to nowhere, or a file
        // deleted since readdir returned it, is skipped without an error.
        if (::fstatat(dir.get(), onDisk.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        listing.names.push_back(shown);
        // Memory bounded by what is kept, however many files the directory holds.
        if (listing.names.size() >= 2 * Listing::MOST_NAMES) keepFirstNames(listing);
    }
    // Saved before closedir, which may change errno.
    const int scanError = errno;
    ::closedir(scan);
    if (scanError != 0) failWith(scanError);
    // The loop trims only at twice the limit, so up to 2 * MOST_NAMES - 1 names can remain here.
    // Trimming before the sort also completes the count of unlisted names.
    keepFirstNames(listing);
    std::sort(listing.names.begin(), listing.names.end(), lessIgnoringCase);

    struct statvfs space {};
    if (::fstatvfs(dir.get(), &space) != 0) failWith(errno);
    const auto blocks = static_cast<unsigned long long>(space.f_bavail);
    const auto size = static_cast<unsigned long long>(space.f_frsize);
    const auto most = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    // Free space is blocks times block size: 1000 blocks of 4096 give 4096000 bytes. The division
    // finds a product too large for int64_t before it is formed, and the largest value is given
    // instead; a block size of 0 skips the division and gives 0.
    listing.freeBytes = size != 0 && blocks > most / size ? std::numeric_limits<std::int64_t>::max()
                                                          : static_cast<std::int64_t>(blocks * size);
    return listing;
}

}  // namespace ohm
