#pragma once

#include "support/runtime_error.h"

namespace tallyshift {

// Run-time error numbers the archiver raises itself, as the old run-time numbered them.
inline constexpr int kErrSubscript = 9;      // "Subscript out of range"
inline constexpr int kErrInputPastEnd = 62;  // "Input past end of file"
inline constexpr int kErrUnknownJob = 1000;  // the hand-off file names no known job

}  // namespace tallyshift
