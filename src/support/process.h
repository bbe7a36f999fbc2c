#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The value poll() returns while the child is still running (the old STILL_ACTIVE).
inline constexpr int kStillActive = 259;

// How a started program meets the user.
enum class Window {
    // No terminal: stdin, stdout and stderr on /dev/null, a new session (so no controlling
    // terminal and its own process group). The converters are started this way.
    Hidden,
    // Inherits the caller's standard streams, session and process group (a console launcher).
    Shared,
};

// A started program. No shell is involved: `program` is run exactly as named (a name without
// "/" is taken from the current folder; the search path is never used) and every argument
// reaches the child as given, blanks included.
class Process {
  public:
    // Starts `program` with `args` (argument 0 of the child is `program` as given, followed by
    // `args`) and the caller's environment. Throws RuntimeError kErrFileNotFound (53) when the
    // program does not exist, kErrInvalidArgument (5) when it exists but cannot be run; the
    // description names the program and the reason.
    static Process start(const std::filesystem::path& program,
                         const std::vector<std::string>& args = {}, Window window = Window::Hidden);

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // Does not wait and does not kill: a child still running is left to run; it is reaped
    // (no zombie kept) by a later start() or destruction of any Process once it has ended.
    ~Process();

    // kStillActive while the child runs, then its exit code (0-255; 128 + signal number when a
    // signal ended it; -1 when the host's handling of SIGCHLD reaped it before us). Does not
    // block. May be called again after the end: same code.
    int poll();

    // Blocks until the child ends; returns its exit code as poll() does.
    int wait();

    pid_t pid() const noexcept { return pid_; }

  private:
    explicit Process(pid_t pid) : pid_(pid) {}
    // Forgets the child, handing it to the background reaper when it still runs.
    void release() noexcept;

    pid_t pid_ = -1;
    int exitCode_ = kStillActive;
};

// Starts `program` and waits for it; returns its exit code. Same errors as Process::start.
int runAndWait(const std::filesystem::path& program, const std::vector<std::string>& args = {},
               Window window = Window::Hidden);

}  // namespace support
