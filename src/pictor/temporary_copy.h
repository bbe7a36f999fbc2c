#pragma once

#include <cstdint>
#include <filesystem>

namespace pictor {

// A result file of this many bytes or fewer is neither sent nor copied: it cannot hold a picture.
inline constexpr std::uintmax_t kLargestIgnoredFile = 100;

// Copies `source` over `temporary` (the working copy a result goes through on its way out).
// The copy is complete when this returns, so waiting for the temporary file comes down to this
// result: true when the temporary file now exists; false, at once, when the copy could not be
// made (the result vanished, the folder is not writable), so that no caller waits for ever.
bool CopyToTemporary(const std::filesystem::path& source, const std::filesystem::path& temporary);

// True when `file` exists and is longer than kLargestIgnoredFile bytes.
bool LargeEnoughToSend(const std::filesystem::path& file);

}  // namespace pictor
