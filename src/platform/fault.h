#pragma once
// A failing operation throws a Fault carrying the program's error number
// (5 not solveable, 6 overflow, 11 division by zero, 53 file not found, ...).
// The error traps of the shell turn it into a message on the message line.

namespace ohm {

struct Fault {
    int number;
};

// Error numbers used across the program.
inline constexpr int ERR_NOT_SOLVEABLE = 5;
inline constexpr int ERR_OVERFLOW = 6;
inline constexpr int ERR_OUT_OF_MEMORY = 7;
inline constexpr int ERR_DIVISION_BY_ZERO = 11;
inline constexpr int ERR_TYPE_MISMATCH = 13;
inline constexpr int ERR_DEVICE_TIMEOUT = 24;
inline constexpr int ERR_DEVICE_FAULT = 25;
inline constexpr int ERR_OUT_OF_PAPER = 27;
inline constexpr int ERR_BAD_FILE_NUMBER = 52;
inline constexpr int ERR_FILE_NOT_FOUND = 53;
inline constexpr int ERR_BAD_FILE_MODE = 54;
inline constexpr int ERR_FILE_ALREADY_OPEN = 55;
inline constexpr int ERR_DEVICE_IO = 57;
inline constexpr int ERR_DISK_FULL = 61;
inline constexpr int ERR_INPUT_PAST_END = 62;
inline constexpr int ERR_BAD_RECORD_NUMBER = 63;
inline constexpr int ERR_BAD_FILE_NAME = 64;
inline constexpr int ERR_TOO_MANY_FILES = 67;
inline constexpr int ERR_DEVICE_UNAVAILABLE = 68;
inline constexpr int ERR_WRITE_PROTECTED = 70;
inline constexpr int ERR_DISK_NOT_READY = 71;
inline constexpr int ERR_DISK_MEDIA = 72;
inline constexpr int ERR_PATH_FILE_ACCESS = 75;
inline constexpr int ERR_PATH_NOT_FOUND = 76;

}  // namespace ohm
