/*
 * Starts a program with posix_spawn and blocks until it has ended. IsShellScript decides whether a
 * .bat or .cmd file goes through /bin/sh or the file is started itself. The argument strings are
 * then turned into the null-terminated pointer array that spawn takes.
 */
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "zip/launcher.h"

extern char** environ;

namespace zip {
namespace {

constexpr const char* kShell = "/bin/sh";

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool IsShellScript(const std::filesystem::path& program) {
    const std::string extension = Lowercase(program.extension().string());
    return extension == ".bat" || extension == ".cmd";
}

bool RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::vector<std::string> child;
    std::string path;
    if (IsShellScript(program)) {
        // The shell names the script as its $0; the child's own first argument has no place.
        path = kShell;
        child = {"sh", program.string()};
        // args[0] is skipped, so args {"x","a"} for ./run.bat give sh ./run.bat a.
        if (!args.empty()) child.insert(child.end(), args.begin() + 1, args.end());
    } else {
        path = program.string();
        // Even with no arguments the child gets an argument 0, the program's path.
        child = args.empty() ? std::vector<std::string>{path} : args;
    }

    // The pointers refer into child's strings, which must not change until the spawn is done.
    std::vector<char*> vector;
    vector.reserve(child.size() + 1);
    for (std::string& arg : child)
        vector.push_back(arg.data());
    vector.push_back(nullptr);

    pid_t pid = 0;
    // A nonzero result means the program could not be started, and no wait is attempted.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, vector.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    // The wait is retried only when a signal interrupts it; the status it collects is not used.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace zip
