#pragma once
// The real files: plain files inside one directory (the current directory in
// the program). Every name is a plain file name in that directory; nothing is
// ever read or written outside it.
//
// Names are CP437 texts. Bytes 128-255 are stored on disk in their UTF-8 form
// (as every text handed to other programs is), so "Ω.FRM" is a readable name in
// the user's shell too; listings turn the disk names back into CP437.
#include <string>

#include "platform/devices.h"

namespace ohm {

class DiskFiles : public Files {
public:
    explicit DiskFiles(std::string directory = ".");

    // Records are 1 to MAX_RECORD_LENGTH bytes long (error 54 otherwise);
    // record numbers start at 1 (error 63 otherwise).
    std::string readRecord(const Text& name, int recordLength, long number) override;
    void writeRecord(const Text& name, int recordLength, long number, const std::string& bytes) override;
    // Writes a temporary file beside the old one, flushes it to the disk and
    // renames it over the old file; on any failure the temporary file goes and
    // the old file is untouched. A read-only file is not replaced (error 70).
    void writeText(const Text& name, const std::string& content) override;
    // The same for a name as the system spells it, its bytes as they are
    // (UTF-8 or not); the same plain names only.
    void writeTextNamed(const std::string& systemName, const std::string& content) override;
    std::string readText(const Text& name, std::size_t mostBytes) override;
    std::string readTextNamed(const std::string& systemName, std::size_t mostBytes) override;
    std::int64_t fileLength(const Text& name) override;
    void remove(const Text& name) override;
    // Regular files whose names match the pattern (* any run of characters,
    // ? exactly one, letters in either case), sorted; the free space is what
    // an ordinary user may still write.
    Listing list(const Text& pattern) override;

    const std::string& directory() const { return directory_; }

    static constexpr int MAX_RECORD_LENGTH = 32767;

private:
    void replaceFile(const std::string& onDisk, const std::string& content);
    std::string readDiskText(const std::string& onDisk, std::size_t mostBytes);
    std::string directory_;
};

// The program's error number for a failed system call's errno.
int faultNumberForErrno(int error);

// Whether `name` matches `pattern` (* and ?, ASCII letters in either case).
bool matchesPattern(const Text& name, const Text& pattern);

}  // namespace ohm
