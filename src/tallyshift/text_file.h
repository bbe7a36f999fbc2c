#pragma once

#include <filesystem>
#include <string>

namespace tallyshift {

// The whole of a text file written by another program, decoded from the installation code page
// to UTF-8 (bytes the code page does not define are kept as their C1 controls, never refused).
// Throws support::RuntimeError kErrFileNotFound (53) when `path` does not exist and
// kErrPathFileAccess (75) when it cannot be read.
std::string readTextFile(const std::filesystem::path& path);

}  // namespace tallyshift
