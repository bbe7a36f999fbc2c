#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The synchronous launcher: runs one program with the arguments it was given, waits for it and
// reports nothing about it. Callers that can only start a program and forget it use the launcher
// to get a run that has finished when the launcher returns.
namespace zip {

// The extensions tried, in this order, for a program named without one.
inline constexpr std::string_view kProgramExtensions[] = {".com", ".exe", ".bat", ".cmd"};

// The child's command line: the texts joined by single blanks, with no quoting, exactly as the
// callers of the launcher have always had it.
std::string JoinCommandLine(std::span<const std::string> args);

// The arguments a child takes from its command line: the runs of text between blanks or tabs.
// Runs of separators count as one, so an empty text or a text that holds a blank does not reach
// the child as it was written. Quotes carry no meaning.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The file that `name` starts, looked for only where the name says: a name without a folder is
// looked for in the current folder, never along the search path. A name whose last component
// holds a dot has an extension and is found only if that file exists; any other name is tried
// with each of kProgramExtensions in order and then as it stands. A folder never counts as found.
// Returns nothing when no candidate exists or when the name ends in no file name at all ("" or
// "dir/"). The result keeps the name as given, with "./" put before a relative name that does
// not start with ".".
std::optional<std::filesystem::path> FindProgram(std::string_view name);

// True when `program` is run by the shell rather than started directly (".bat", ".cmd", in any
// letter case).
bool IsShellScript(const std::filesystem::path& program);

// Starts `program` with the child arguments `args` (argument 0 included) and the launcher's own
// environment, then waits until it has ended. Shell scripts run through /bin/sh; anything else is
// started directly, without a shell. Returns false when it could not be started; the child's
// exit status is not reported.
bool RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args);

// The whole launch for the launcher's own argument vector `argv` (argv[0] its own name,
// argv[1] the program, then the program's arguments): starts the program if one is named and
// found, waits for it, then writes "Data... N" with N = argv.size() to standard output.
// Never throws: whatever happens to the child, the launch ends normally.
void Launch(std::span<const std::string> argv);

}  // namespace zip
