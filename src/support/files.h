#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace support {

// Looks `name` up in `folder` without regard to letter case (ASCII and Latin-1 letters), as the
// original platform matched file names. An entry whose name matches exactly wins over other
// case-insensitive matches; among those, the first in name order. Returns the real path of the
// entry (file or folder), or nothing when there is none or the folder cannot be read.
// `name` is a single name, not a path.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& folder,
                                                std::string_view name);

// True when findNoCase(folder, name) finds something.
bool existsNoCase(const std::filesystem::path& folder, std::string_view name);

// Resolves each component of `path` in turn with findNoCase (an absolute path from "/", a
// relative one from the current folder; "." and ".." are kept as they are). Returns the real
// path, or nothing when some component has no match.
std::optional<std::filesystem::path> resolveNoCase(const std::filesystem::path& path);

// The folder of the running program (from /proc/self/exe).
// Throws RuntimeError kErrPathFileAccess when it cannot be read.
std::filesystem::path programFolder();

// The folder of the shared library (or program) that contains `address`, e.g. the address of
// a function of that library. Throws RuntimeError kErrPathFileAccess when no loaded module
// contains it.
std::filesystem::path moduleFolder(const void* address);

}  // namespace support
