// Runs the real launcher as a process in a temporary folder and watches what its children
// receive through small scripts and a probe program.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

// The process environment that RunLauncher copies, so the launcher inherits the test's own
// variables.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 with empty output when the pipe cannot be made, because RunLauncher then returns a
    // default Outcome.
    int exit_code = -1;  // 128 + signal when the launcher was killed
    std::string out;
};

// Each test gets a fresh temporary root holding the `work` folder, where candidates are written
// and the launcher runs, and the run log the scripts append to; table-driven tests call Reset
// between cases.
class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zip-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place, so `pattern` holds the created
        // folder's name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        work_ = root_ / "work";
        log_ = root_ / "ran.log";
        Reset();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps cleanup from throwing when the folder is already gone or
        // partly unremovable.
        fs::remove_all(root_, ec);
    }

    // An empty work folder and no run log, for the next case of a table.
    void Reset() {
        // create_directory alone would leave an existing folder's contents, so the old folder is
        // removed first and files from an earlier case cannot be found.
        fs::remove_all(work_);
        fs::remove(log_);
        fs::create_directory(work_);
    }

    static void WriteFile(const fs::path& path, const std::string& text, fs::perms mode) {
        fs::create_directories(path.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, before the
        // permissions are set.
        std::ofstream(path, std::ios::binary) << text;
        fs::permissions(path, mode);
    }

    // A script under `work_` that appends its own name (relative to `work_`) and its
    // arguments to the run log, so a test sees which candidate ran and with what.
    void WriteMarker(const std::string& relative, fs::perms mode = fs::perms(0755)) {
        // For example, WriteMarker("sub/prog.cmd") run with the argument "x" appends the line
        // "sub/prog.cmd x", which is exactly what the lookup table expects in `ran`.
        WriteFile(work_ / relative,
                  fmt::format("#!/bin/sh\necho '{}' \"$@\" >> '{}'\n", relative, log_.string()),
                  mode);
    }

    // With no log file the read yields nothing, so a run that started no script reads as "".
    std::string RunLog() const {
        std::ifstream file(log_);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Runs the launcher as "zip" with `args` in `cwd`, its environment the test's own with
    // `env` laid over it.
    static Outcome RunLauncher(const fs::path& cwd, const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& env = {}) {
        // argv[0] is always "zip" whatever path ZIP_LAUNCHER names; the launcher's count line
        // counts this entry too.
        std::vector<std::string> argv_text{"zip"};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::map<std::string, std::string> env_map;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            const auto eq = text.find('=');
            // Entries without '=' are dropped; the map makes a later duplicate win and lets `env`
            // below override inherited names such as PATH.
            if (eq != std::string::npos) env_map[text.substr(0, eq)] = text.substr(eq + 1);
        }
        for (const auto& [name, value] : env)
            env_map[name] = value;
        std::vector<std::string> env_text;
        for (const auto& [name, value] : env_map)
            env_text.push_back(name + "=" + value);

        // These pointers point into argv_text and env_text, which must stay alive and unchanged
        // until execve.
        std::vector<char*> argv;
        for (auto& arg : argv_text)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& entry : env_text)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return {};
        const pid_t pid = fork();
        if (pid == 0) {
            // Only stdout is captured; stderr stays inherited. Both pipe ends are then closed so
            // the only write end in the child is its stdout.
            dup2(pipe_fds[1], STDOUT_FILENO);
            close(pipe_fds[0]);
            close(pipe_fds[1]);
            // 126 and 127 mark a failed chdir or exec; every test expects 0, so either one shows
            // up as a failure.
            if (chdir(cwd.c_str()) != 0) _exit(126);
            execve(ZIP_LAUNCHER, argv.data(), envp.data());
            _exit(127);
        }
        // Without closing the parent's write end, read would never see end of file.
        close(pipe_fds[1]);
        Outcome outcome;
        char buffer[4096];
        ssize_t got = 0;
        // Reads until every holder of the write end has closed it, which includes any child the
        // launcher started that is still running. Interrupted reads are retried, and any other
        // error ends the read.
        while ((got = read(pipe_fds[0], buffer, sizeof buffer)) != 0) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            outcome.out.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipe_fds[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A launcher killed by SIGKILL (9) reports 137.
        outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return outcome;
    }

    Outcome Run(const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {}) const {
        return RunLauncher(work_, args, env);
    }

    // The launcher is expected to print "Data... N" with N equal to its own argument count;
    // Run({name, "x"}) gives argv {"zip", name, "x"}, so N is 3.
    static std::string CountLine(std::size_t launcher_args) {
        return fmt::format("Data... {}\n", launcher_args);
    }

    fs::path root_;
    fs::path work_;
    fs::path log_;
};

// Order expected: .com, .exe, .bat, .cmd, then the bare name. A name with a dot in its last part
// is used as given, a folder never counts, and case must match. Every case still exits 0 with the
// count line, even when nothing runs.
TEST_F(LauncherTest, FindsTheProgramByTheLookUpRules) {
    struct Case {
        const char* title;
        std::vector<std::string> files;  // under work/; a trailing "/" makes a folder
        std::string name;                // "@" stands for the absolute path of work/
        std::string ran;                 // the file that ran; empty when none may run
    };
    const Case cases[] = {
        {"com before exe", {"prog.exe", "prog.com"}, "prog", "prog.com"},
        {"exe before bat", {"prog.bat", "prog.exe"}, "prog", "prog.exe"},
        {"bat before cmd", {"prog.cmd", "prog.bat"}, "prog", "prog.bat"},
        {"cmd before the bare name", {"prog", "prog.cmd"}, "prog", "prog.cmd"},
        {"bare name as it stands last", {"prog"}, "prog", "prog"},
        {"nothing of that name", {"other.exe"}, "prog", ""},
        {"given extension exists", {"prog.exe", "prog.com"}, "prog.exe", "prog.exe"},
        {"given extension is missing", {"prog.com", "prog.exe.com"}, "prog.exe", ""},
        {"a dot in the name is an extension", {"tool.v2.exe"}, "tool.v2", ""},
        {"a dot in a folder is not", {"dir.d/prog.exe"}, "dir.d/prog", "dir.d/prog.exe"},
        {"folder named by the path", {"prog.exe", "sub/prog.exe"}, "sub/prog", "sub/prog.exe"},
        {"absolute path", {"sub/prog.cmd"}, "@/sub/prog", "sub/prog.cmd"},
        {"a folder is not a program", {"prog.com/", "prog.exe"}, "prog", "prog.exe"},
        {"letter case is exact", {"PROG.EXE", "Prog"}, "prog", ""},
        {"empty name", {".com", ".exe"}, "", ""},
        {"folder without a file name", {"sub/.exe"}, "sub/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Reset();
        for (const std::string& file : c.files) {
            // For example, "prog.com/" puts a folder where the first candidate would be, so lookup
            // must pass on to prog.exe.
            if (file.ends_with('/')) {
                fs::create_directories(work_ / file);
            } else {
                WriteMarker(file);
            }
        }
        std::string name = c.name;
        // "@/sub/prog" becomes "<work>/sub/prog".
        if (name.starts_with('@')) name = work_.string() + name.substr(1);

        const Outcome outcome = Run({name, "x"});

        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_EQ(outcome.out, CountLine(3));
        EXPECT_EQ(RunLog(), c.ran.empty() ? "" : c.ran + " x\n");
    }
}

// The launcher joins its arguments with blanks, so the child splits them again on whitespace.
// Empty arguments vanish, and quotes, globs, variables and backquotes reach it untouched.
TEST_F(LauncherTest, ArgumentsReachTheChildThroughABlankJoinedCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string received;  // one "[arg]" per argument the script saw
    };
    const Case cases[] = {
        {{}, ""},
        {{"one"}, "[one]"},
        {{"a b"}, "[a][b]"},
        {{"a", "", "b"}, "[a][b]"},
        {{"  a\tb  ", "c"}, "[a][b][c]"},
        {{"\"x y\""}, "[\"x][y\"]"},
        {{"*", "$HOME", ";", "`id`"}, "[*][$HOME][;][`id`]"},
    };
    // Mode 0644 and no #! line: the test expects a .cmd file to run as shell text without the
    // execute bit.
    WriteFile(work_ / "args.cmd",
              fmt::format("for a in \"$@\"; do printf '[%s]' \"$a\"; done > '{}'\n", log_.string()),
              fs::perms(0644));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        fs::remove(log_);
        std::vector<std::string> launcher_args{"args"};
        launcher_args.insert(launcher_args.end(), c.args.begin(), c.args.end());

        const Outcome outcome = Run(launcher_args);

        EXPECT_EQ(outcome.exit_code, 0);
        // Counts "zip" and "args" too; {"a", "", "b"} gives 5, because the empty argument still
        // counts for the launcher.
        EXPECT_EQ(outcome.out, CountLine(launcher_args.size() + 1));
        EXPECT_TRUE(fs::exists(log_)) << "the script did not run";
        EXPECT_EQ(RunLog(), c.received);
    }
}

// The child's argv[0] is the name as typed, not the resolved file ("prog", not "prog.exe"). It
// goes through the same blank split, so "my dir/prog" reaches it as "my" and "dir/prog".
// ZIP_PROBE_VAR must arrive with its blanks intact.
TEST_F(LauncherTest, AProgramGetsItsNameAsPassedAndTheLauncherEnvironment) {
    struct Case {
        std::string file;  // where the probe is placed, under work/
        std::vector<std::string> args;
        std::string received;
    };
    const Case cases[] = {
        {"prog.exe", {"prog", "a b"}, "argv[0]=prog\nargv[1]=a\nargv[2]=b\n"},
        {"prog", {"./prog"}, "argv[0]=./prog\n"},
        {"my dir/prog", {"my dir/prog", "z"}, "argv[0]=my\nargv[1]=dir/prog\nargv[2]=z\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Reset();
        // Needed for "my dir/prog", whose folder does not exist after Reset.
        fs::create_directories((work_ / c.file).parent_path());
        fs::copy_file(ZIP_PROBE, work_ / c.file);

        const Outcome outcome =
            Run(c.args, {{"ZIP_PROBE_OUT", log_.string()}, {"ZIP_PROBE_VAR", "kept as is"}});

        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_EQ(outcome.out, CountLine(c.args.size() + 1));
        EXPECT_EQ(RunLog(), c.received + "ZIP_PROBE_VAR=kept as is\n");
    }
}

TEST_F(LauncherTest, NeverLooksAlongTheSearchPath) {
    // The candidates sit only in a folder named on PATH, so an empty log shows that no search
    // along PATH took place.
    const fs::path on_path = root_ / "on-path";
    for (const char* file : {"probe", "probe.exe", "probe.cmd"}) {
        WriteFile(on_path / file, fmt::format("#!/bin/sh\necho {} >> '{}'\n", file, log_.string()),
                  fs::perms(0755));
    }

    const Outcome outcome = Run({"probe"}, {{"PATH", on_path.string() + ":/usr/bin:/bin"}});

    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, CountLine(2));
    EXPECT_EQ(RunLog(), "");
}

TEST_F(LauncherTest, WaitsForTheChildBeforeItsCountLine) {
    // The child writes into the same stdout pipe; its line coming before the count line shows that
    // the launcher waited for it.
    WriteFile(work_ / "slow.cmd", "sleep 0.3\necho child done\n", fs::perms(0644));

    const Outcome outcome = Run({"slow"});

    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, "child done\n" + CountLine(2));
}

TEST_F(LauncherTest, WithoutAProgramPrintsTheCountOne) {
    // Files whose name is only an extension exist, yet with no program named nothing may run, and
    // the count is 1 for "zip" alone.
    WriteMarker(".com");
    WriteMarker(".exe");

    const Outcome outcome = Run({});

    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, CountLine(1));
    EXPECT_EQ(RunLog(), "");
}

// `starts` tells a child that ran and then failed apart from one that never began. A
// non-executable .exe and a .com holding no valid program must both fail to start, yet the
// launcher still exits 0.
TEST_F(LauncherTest, ExitsWithZeroWhateverHappensToTheChild) {
    struct Case {
        const char* title;
        std::string file;  // written under work/ and named on the command line
        std::string text;
        fs::perms mode;
        bool starts;  // the child gets far enough to leave its mark
    };
    const std::string mark = fmt::format("echo started >> '{}'\n", log_.string());
    const Case cases[] = {
        {"failing status", "fail.exe", "#!/bin/sh\n" + mark + "exit 3\n", fs::perms(0755), true},
        {"killed by a signal", "die.cmd", mark + "kill -KILL $$\n", fs::perms(0644), true},
        {"not executable", "plain.exe", "#!/bin/sh\n" + mark, fs::perms(0644), false},
        {"not a program", "junk.com", "\x01\x02\x03 junk\n", fs::perms(0755), false},
        {"missing", "", "", fs::perms(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove(log_);
        // The "missing" case writes nothing, and "missing.exe" is asked for instead.
        if (!c.file.empty()) WriteFile(work_ / c.file, c.text, c.mode);

        // The count is 3: "zip", the name and "arg".
        const Outcome outcome = Run({c.file.empty() ? "missing.exe" : c.file, "arg"});

        EXPECT_EQ(outcome.exit_code, 0);
        EXPECT_EQ(outcome.out, CountLine(3));
        EXPECT_EQ(RunLog(), c.starts ? "started\n" : "");
    }
}

}  // namespace
