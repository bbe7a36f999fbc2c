/*
 * Starts external programs with posix_spawn and follows each child through a Process handle that
 * owns its pid. start copies the arguments into a null-terminated argv and builds a SpawnSetup
 * that clears the signal mask, resets common signals to default and, for hidden windows, moves the
 * child to a new session with its standard streams on /dev/null. poll and wait store the exit code
 * in exitCode_, so later calls return it without another waitpid. A Process released while its
 * child runs puts the pid on the shared abandoned list, guarded by abandonedMutex, which
 * reapAbandoned drains with non-blocking waitpid on each start and each release.
 */
#include "support/process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

#include "support/runtime_error.h"

extern char** environ;

namespace support {
namespace {

// Marks an end whose status could not be read; it cannot clash with 0-255, 128 + signal or
// kStillActive (259).
constexpr int kUnknownExitCode = -1;

// Children whose Process object went away while they ran; reaped whenever a program is started
// or dropped, so that they do not stay zombies for the life of the host.
std::mutex abandonedMutex;
std::vector<pid_t> abandoned;

void reapAbandoned() {
    std::lock_guard lock(abandonedMutex);
    // waitpid gives 0 while the child still runs, so that pid stays; a reaped pid (positive) or an
    // error such as ECHILD (negative) drops it.
    std::erase_if(abandoned, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by signal 9 reports 128 + 9 = 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kUnknownExitCode;
}

// RAII for the two posix_spawn attribute objects.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;

    explicit SpawnSetup(Window window) {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
        // The empty mask unblocks every signal in the child, and SETSIGDEF resets the listed
        // signals to their default action, so a host that ignores SIGPIPE or SIGCHLD does not pass
        // that on.
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (window == Window::Hidden) {
            flags |= POSIX_SPAWN_SETSID;
            // These opens replace descriptors 0, 1 and 2 in the child only; the host keeps its own
            // streams.
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        // The host's own files, sockets and database handles are none of the child's business.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) {
            sigaddset(&defaults, sig);
        }
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, flags);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

[[noreturn]] void throwStartError(const std::filesystem::path& program, int err) {
    // Only a missing path or folder maps to 53; any other failure, such as EACCES or ENOEXEC, maps
    // to 5.
    int number = (err == ENOENT || err == ENOTDIR) ? kErrFileNotFound : kErrInvalidArgument;
    throw RuntimeError(number, fmt::format("Cannot start program \"{}\": {}", program.string(),
                                           std::strerror(err)));
}

}  // namespace

Process Process::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                       Window window) {
    reapAbandoned();
    if (program.empty()) throwStartError(program, ENOENT);
    // posix_spawn (not spawnp) never searches PATH; "./" keeps a bare name in the current folder.
    std::string file = program.string();
    // "conv" becomes "./conv"; "bin/conv" has a '/' and is kept. argv[0] still carries the name as
    // given.
    if (file.find('/') == std::string::npos) file = "./" + file;

    std::vector<char*> argv;
    std::string arg0 = program.string();
    argv.push_back(arg0.data());
    // posix_spawn wants non-const char pointers; these copies supply them and live until the call
    // returns.
    std::vector<std::string> copies(args);
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    SpawnSetup setup(window);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno.
    int err = posix_spawn(&pid, file.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
    if (err != 0) throwStartError(program, err);
    return Process(pid);
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), exitCode_(other.exitCode_) {
    // A pid of -1 makes the moved-from object's release skip the child.
    other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = other.pid_;
        exitCode_ = other.exitCode_;
        other.pid_ = -1;
    }
    return *this;
}

Process::~Process() { release(); }

void Process::release() noexcept {
    // Asking poll first reaps a child that has already ended, so only running ones go on the list.
    if (pid_ > 0 && poll() == kStillActive) {
        std::lock_guard lock(abandonedMutex);
        abandoned.push_back(pid_);
    }
    pid_ = -1;
    reapAbandoned();
}

int Process::poll() {
    // Once a code is stored, no further waitpid is made on a pid that may since have been reused.
    if (pid_ <= 0 || exitCode_ != kStillActive) return exitCode_;
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    // done == 0 means still running: exitCode_ stays kStillActive.
    if (done == pid_) exitCode_ = exitCodeOf(status);
    // Someone else reaped it (SIGCHLD ignored by the host): it has ended, code unknown.
    else if (done < 0 && errno == ECHILD)
        exitCode_ = kUnknownExitCode;
    return exitCode_;
}

int Process::wait() {
    if (pid_ <= 0 || exitCode_ != kStillActive) return exitCode_;
    int status = 0;
    pid_t done;
    while ((done = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    // Any other failure, such as ECHILD, yields -1.
    exitCode_ = done == pid_ ? exitCodeOf(status) : kUnknownExitCode;
    return exitCode_;
}

int runAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
               Window window) {
    // The temporary is destroyed after wait, so release finds the child ended and does not abandon
    // it.
    return Process::start(program, args, window).wait();
}

}  // namespace support
