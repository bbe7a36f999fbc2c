#pragma once

#include <stdexcept>
#include <string>

namespace support {

// A numbered run-time error: the number the callers test (3197, 3260, 1000, ...) and a
// description fit to be written to a log or shown to a user. Every error that a routine of the
// suite may trap is one of these or derives from it.
class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(int number, std::string description)
        : std::runtime_error(description), number_(number), description_(std::move(description)) {}

    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }

  private:
    int number_;
    std::string description_;
};

// The numbers the conversions raise, as the routines that trap them expect.
inline constexpr int kErrInvalidArgument = 5;  // "Invalid procedure call or argument"
inline constexpr int kErrOverflow = 6;         // "Overflow"
inline constexpr int kErrTypeMismatch = 13;    // "Type mismatch"
inline constexpr int kErrFileNotFound = 53;    // "File not found"
inline constexpr int kErrDeviceIo = 57;        // "Device I/O error"
inline constexpr int kErrPathFileAccess = 75;  // "Path/File access error"

}  // namespace support
