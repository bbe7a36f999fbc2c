/*
 * Tests of the process launcher. Before each test, the fixture copies a small helper program into
 * a folder whose name holds blanks. Each test starts the helper with a report path, an exit code
 * and a sleep time, then checks the exit code and the lines the helper wrote about how it was
 * started. Each test gets its own temporary folder, so copies and reports are never shared.
 */
#include "support/process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <fstream>

#include "support/files.h"
#include "support/runtime_error.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace support {
namespace {

using testing::TempFolder;

// Starts the helper program copied to a path with blanks, reporting into the temp folder.
class ProcessTest : public ::testing::Test {
  protected:
    // The copy's folder and file name both contain blanks, so every launch must pass a path with
    // spaces intact.
    void SetUp() override {
        fs::create_directories(tmp_ / "dir with space");
        child_ = tmp_ / "dir with space" / "child prog";
        fs::copy_file(programFolder() / "support_test_child", child_);
    }

    // The helper reads its first three arguments by position and echoes `extra` back one per
    // "arg=" line; childArgs(7, 0, {"x"}) gives {report, "7", "0", "x"}.
    std::vector<std::string> childArgs(int exitCode, int sleepMs,
                                       std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {report().string(), std::to_string(exitCode),
                                         std::to_string(sleepMs)};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    fs::path report() const { return tmp_ / "report.txt"; }
    std::string reportText() const { return tmp_.read("report.txt"); }

    TempFolder tmp_;
    fs::path child_;
};

TEST_F(ProcessTest, HiddenStartHasNoTerminalAndKeepsArguments) {
    // The third extra argument mixes a non-ASCII letter, quotes, a variable, a semicolon and a
    // glob; it must come back unchanged, so nothing expands or splits it, and the empty argument
    // must stay an argument of its own.
    int code = runAndWait(child_, childArgs(7, 0, {"a b", "", "ñ \"q\" $HOME;*"}));
    EXPECT_EQ(code, 7);
    // By default the helper must lead its own session, read stdin from /dev/null and fail to open
    // /dev/tty; argc counts only the three extra arguments.
    EXPECT_EQ(reportText(),
              "session_leader=1\nstdin=/dev/null\ncontrolling_tty=0\nargc=3\n"
              "arg=a b\narg=\narg=ñ \"q\" $HOME;*\n");
}

TEST_F(ProcessTest, SharedWindowKeepsTheSession) {
    EXPECT_EQ(runAndWait(child_, childArgs(0, 0), Window::Shared), 0);
    // With Window::Shared the helper must not lead a new session.
    EXPECT_NE(reportText().find("session_leader=0\n"), std::string::npos) << reportText();
}

TEST_F(ProcessTest, PollReportsStillActiveThenTheExitCode) {
    Process p = Process::start(child_, childArgs(3, 300));
    // The helper sleeps 300 ms, so a poll straight after start must see it still running.
    EXPECT_EQ(p.poll(), kStillActive);
    int polls = 0;
    int code;
    while ((code = p.poll()) == kStillActive)
        ++polls;
    EXPECT_EQ(code, 3);
    EXPECT_GT(polls, 0);
    // Once known, the exit code is returned again by later polls and by wait.
    EXPECT_EQ(p.poll(), 3);  // the code stays
    EXPECT_EQ(p.wait(), 3);
}

TEST_F(ProcessTest, ExitCodeOfASignalledChild) {
    Process p = Process::start(child_, childArgs(0, 10000));
    ASSERT_EQ(kill(p.pid(), SIGKILL), 0);
    // A child ended by a signal reports 128 plus the signal number.
    EXPECT_EQ(p.wait(), 128 + SIGKILL);
}

TEST_F(ProcessTest, BareNameIsTakenFromTheCurrentFolderOnly) {
    auto old = fs::current_path();
    // The bare name "child prog" can only be found through this change of folder.
    fs::current_path(child_.parent_path());
    EXPECT_EQ(runAndWait("child prog", childArgs(4, 0)), 4);
    // "sh" is on the search path but not in this folder: the path is never searched.
    EXPECT_THROW(runAndWait("sh", {"-c", "exit 0"}), RuntimeError);
    // Restores the folder so later tests see the usual current path.
    fs::current_path(old);
}

TEST_F(ProcessTest, ProgramsThatCannotStartAreClearErrors) {
    try {
        Process::start(tmp_ / "no such program");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), kErrFileNotFound);
        EXPECT_NE(e.description().find("no such program"), std::string::npos);
    }
    // One file lacks execute permission, and the other is executable but has no interpreter line,
    // so neither can be run directly.
    tmp_.write("not executable", "just text");
    tmp_.write("script without interpreter", "echo hi > shell_ran\n");
    fs::permissions(tmp_ / "script without interpreter", fs::perms::owner_all);
    for (const char* name : {"not executable", "script without interpreter"}) {
        try {
            // The failure may come from start or from wait; either way it must be a RuntimeError
            // naming the file.
            Process::start(tmp_ / name).wait();
            FAIL() << name;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), kErrInvalidArgument) << e.description();
            EXPECT_NE(e.description().find(name), std::string::npos);
        }
    }
    // The script would have created this file had a shell run it instead.
    EXPECT_FALSE(fs::exists(tmp_ / "shell_ran"));  // no shell stepped in
}

TEST_F(ProcessTest, DroppedProcessIsNotWaitedFor) {
    auto start = std::chrono::steady_clock::now();
    { Process p = Process::start(child_, childArgs(0, 2000)); }
    // The helper sleeps 2000 ms, so staying under 1500 ms shows the destructor returned without
    // waiting.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace support
