// Started by the process tests. Usage: support_test_child <report file> <exit code> <sleep ms>
// [args...]. Writes how it was started to the report file, sleeps, then exits with the code.
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 4) return 100;
    std::ofstream report(argv[1], std::ios::binary);
    char stdinTarget[256] = {};
    ssize_t n = readlink("/proc/self/fd/0", stdinTarget, sizeof stdinTarget - 1);
    if (n < 0) n = 0;
    stdinTarget[n] = '\0';
    int tty = open("/dev/tty", O_RDONLY);
    report << "session_leader=" << (getsid(0) == getpid()) << "\n"
           << "stdin=" << stdinTarget << "\n"
           << "controlling_tty=" << (tty >= 0) << "\n"
           << "argc=" << argc - 4 << "\n";
    for (int i = 4; i < argc; ++i)
        report << "arg=" << argv[i] << "\n";
    report.close();
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    return std::atoi(argv[2]);
}
