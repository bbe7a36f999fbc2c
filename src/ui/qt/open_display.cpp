#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ui/qt/qt_host.h"

namespace ui::qt {

namespace {

using Clock = std::chrono::steady_clock;

// A display that answers neither yes nor no (an unreachable remote host) is no display to wait
// for at every start.
constexpr auto kProbeLimit = std::chrono::seconds(10);
constexpr auto kProbePoll = std::chrono::milliseconds(10);

// The child's side. Qt's own complaint would say the program failed to start, which is not so:
// the program goes on without windows.
[[noreturn]] void tryPlatform(int argc, char** argv) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDERR_FILENO);
    // Opened is all that is asked; tearing it down again could only add a way to fail.
    new QGuiApplication(argc, argv);
    std::_Exit(0);
}

bool probeSucceeded(pid_t child) {
    const auto deadline = Clock::now() + kProbeLimit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (Clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(kProbePoll);
    }
}

}  // namespace

bool canOpenPlatform(int& argc, char** argv) {
    if (QCoreApplication::instance() != nullptr) return true;
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) tryPlatform(argc, argv);
    return probeSucceeded(child);
}

QtHost* installForDisplay(int& argc, char** argv) {
    if (!displayPresent() || !canOpenPlatform(argc, argv)) return nullptr;
    return &install(argc, argv);
}

}  // namespace ui::qt
