/*
 * Tests how an installed tree is recognised and where each program keeps its files.
 * installedPrefix accepts bin, libexec/tessel or the configured lib folder only when share/tessel
 * is present under the same prefix. workingFolder uses the named variable first, then a per-user
 * state folder when the program is installed, and otherwise the program's own folder.
 * userStateFolder uses XDG_DATA_HOME only when it is absolute, and ScopedEnv restores each
 * variable it changes.
 */
#include "support/install_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace support {
namespace {

using testing::TempFolder;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before any change so the destructor can restore it; a null value
    // unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was unset before, so it is unset again instead of being
        // set to an empty string.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the same variable twice.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the caller's pointer is kept, so the name must outlive the guard, as string literals
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(InstalledPrefix, RecognisesTheFoldersOfAnInstalledTree) {
    TempFolder tmp;
    // Only usr has share/tessel; bare/bin exists but has no share/tessel beside it.
    fs::create_directories(tmp / "usr/share/tessel");
    fs::create_directories(tmp / "bare/bin");
    static const struct {
        const char* module;
        bool installed;
    } cases[] = {
        {"usr/bin", true},
        {"usr/bin/", true},
        {"usr/libexec/tessel", true},
        {"usr/" TESSEL_INSTALL_LIBDIR, true},  // lib/x86_64-linux-gnu on Debian
        {"usr/libexec", false},                // the suite's own folder is libexec/tessel
        {"usr/share/tessel", false},           // not a folder of programs
        {"bare/bin", false},                   // no share/tessel beside it: a copied folder
        {"build/bin/x", false},
    };
    // Both sides are normalised before comparing, so usr/bin/ and usr/bin must give the same
    // prefix whatever its spelling.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        std::optional<fs::path> prefix = installedPrefix(tmp / c.module);
        if (c.installed) {
            ASSERT_TRUE(prefix.has_value());
            EXPECT_EQ(fs::path(*prefix).lexically_normal(), (tmp / "usr").lexically_normal());
        } else {
            EXPECT_FALSE(prefix.has_value());
        }
    }
}

TEST(WorkingFolder, EnvironmentThenInstalledStateThenOwnFolder) {
    TempFolder tmp;
    fs::create_directories(tmp / "usr/share/tessel");
    fs::create_directories(tmp / "usr/bin");
    // XDG_DATA_HOME points into the temp folder, so the installed case creates its state folder
    // there and not in the real home.
    ScopedEnv data("XDG_DATA_HOME", (tmp / "data").c_str());
    {
        ScopedEnv named("PICTOR_HOME", (tmp / "named").c_str());
        // A non-empty PICTOR_HOME wins even for an installed program.
        EXPECT_EQ(workingFolder("PICTOR_HOME", "pictor", tmp / "usr/bin"), tmp / "named");
    }
    // An empty value counts as not set, so the choice moves on to the installed check.
    ScopedEnv empty("PICTOR_HOME", "");
    // Installed: the state folder, created, and nothing written below the prefix.
    EXPECT_EQ(workingFolder("PICTOR_HOME", "pictor", tmp / "usr/bin"), tmp / "data/tessel/pictor");
    // The state folder is XDG_DATA_HOME/tessel/<name>, and workingFolder creates it.
    EXPECT_TRUE(fs::is_directory(tmp / "data/tessel/pictor"));
    // A build tree or a copied folder works in its own folder.
    EXPECT_EQ(workingFolder("PICTOR_HOME", "pictor", tmp / "build/bin"), tmp / "build/bin");
}

TEST(UserStateFolder, FollowsXdgDataHomeElseTheHomeFolder) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data");
        // An absolute XDG_DATA_HOME gives <that folder>/tessel/<name>.
        EXPECT_EQ(userStateFolder("ingesta"), fs::path("/srv/data/tessel/ingesta"));
    }
    ScopedEnv home("HOME", "/home/tienda");
    // Empty and relative values are both ignored, and HOME/.local/share is used instead.
    for (const char* ignored : {"", "relative/data"}) {
        ScopedEnv data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(userStateFolder("tallyshift"),
                  fs::path("/home/tienda/.local/share/tessel/tallyshift"));
    }
}

}  // namespace
}  // namespace support
