#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace support {

// Where a program of the suite keeps the files it reads and writes. Run from a build tree, or
// from a folder the suite was copied into as a whole, a program works in its own folder, as it
// always has. Installed under a prefix (/usr, /usr/local, /opt/tessel, ...) it never writes
// below that prefix: its writable state lives in the user's data folder instead.

// The prefix of the installed tree that a module in `moduleFolder` belongs to: `moduleFolder`
// is <prefix>/bin, <prefix>/<libdir> (lib/x86_64-linux-gnu on Debian) or
// <prefix>/libexec/tessel, and <prefix>/share/tessel exists. Nothing for any other folder.
std::optional<std::filesystem::path> installedPrefix(const std::filesystem::path& moduleFolder);

// The folder where `program` keeps its writable state on an installed system:
// $XDG_DATA_HOME/tessel/<program>, or <home>/.local/share/tessel/<program> with the home
// folder from HOME or, without it, the user's entry in the password database. Not created.
// Throws RuntimeError kErrPathFileAccess when there is no home folder.
std::filesystem::path userStateFolder(std::string_view program);

// The working folder of `program`: the folder named by the environment variable `envVar` when
// it is set and not empty; for a module of an installed tree, userStateFolder(program), created
// when missing; else `moduleFolder` itself. Throws RuntimeError kErrPathFileAccess when the
// state folder cannot be created.
std::filesystem::path workingFolder(std::string_view envVar, std::string_view program,
                                    const std::filesystem::path& moduleFolder);

}  // namespace support
