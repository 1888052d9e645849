/*
 * Loads and stores the colour pair as record 1 of the colour file. Reading checks the length and
 * the range before the caller gets a pair; writing encodes the pair as given.
 */
#include "shell/colour_file.h"

#include "platform/fault.h"
#include "shell/app.h"

namespace ohm {

namespace {
// Low byte first; `bytes` must reach at least to at + 1. 07 00 gives 7, and FF FF gives -1, which
// the range check in readColourFile() refuses.
std::int16_t readInt16(const std::string& bytes, std::size_t at) {
    const auto lo = static_cast<std::uint8_t>(bytes[at]);
    const auto hi = static_cast<std::uint8_t>(bytes[at + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}
void appendInt16(std::string& bytes, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
}
}  // namespace

ColourPair readColourFile(App& app) {
    Files& files = app.platform.files;
    const std::string record = files.readRecord(COLOUR_FILE, COLOUR_RECORD_LENGTH, 1);
    // A file cut short inside the record is damaged, not a pair of zeros.
    // Whatever follows the record is never read.
    const std::int64_t length = files.fileLength(COLOUR_FILE);
    // Length 0 passes, because reading creates an empty file when there is none; lengths 1 to 3
    // raise the fault.
    if (length > 0 && length < COLOUR_RECORD_LENGTH) throw Fault{ERR_INPUT_PAST_END};
    const ColourPair pair{readInt16(record, 0), readInt16(record, 2)};
    if (pair.foreground < 0 || pair.foreground > 15 || pair.background < 0 || pair.background > 15)
        throw Fault{ERR_NOT_SOLVEABLE};
    return pair;
}

void writeColourFile(App& app, ColourPair colours) {
    std::string record;
    appendInt16(record, colours.foreground);
    appendInt16(record, colours.background);
    app.platform.files.writeRecord(COLOUR_FILE, COLOUR_RECORD_LENGTH, 1, record);
}

}  // namespace ohm
