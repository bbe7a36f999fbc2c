#include <csignal>
#include <cstdio>

#include <fmt/format.h>

#include "zip/launcher.h"

namespace zip {

void Launch(std::span<const std::string> argv) {
    try {
        if (argv.size() >= 2) {
            const std::vector<std::string> args =
                SplitCommandLine(JoinCommandLine(argv.subspan(1)));
            if (const auto program = FindProgram(argv[1])) RunAndWait(*program, args);
        }
    } catch (...) {
        // The launcher reports nothing about its child, so running short of memory while
        // preparing it ends the same way as a program that could not be started.
    }
    // A reader that has gone away must not turn the launch into a failure.
    std::signal(SIGPIPE, SIG_IGN);
    std::fputs(fmt::format("Data... {}\n", argv.size()).c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace zip
