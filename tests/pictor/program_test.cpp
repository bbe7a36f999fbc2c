// The pictor executable, run as a process on a temporary program folder.
#include <sys/wait.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "pictor/free_image.h"
#include "pictor_fixture.h"
#include "unused_display.h"

namespace pictor {
namespace {

class ProgramTest : public test::PictorTest {
  protected:
    // Runs the program on the test's folder without a display, or with DISPLAY set to `display`
    // and no platform of Qt's own choosing; keeps what it wrote to standard error. Returns its
    // exit status, 128 + the signal that ended it.
    int RunPictor(const std::vector<std::string>& args, const std::string& display = "") {
        const std::string errorsFile = root().string() + ".stderr";
        std::string command = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
        command += display.empty() ? "-u DISPLAY" : "DISPLAY='" + display + "'";
        // No store database answers on port 1.
        command += " PICTOR_DB_PORT=1 PICTOR_HOME='" + root().string() + "' '" PICTOR_EXE "'";
        for (const std::string& arg : args)
            command += " '" + arg + "'";
        command += " 2>'" + errorsFile + "' </dev/null";
        const int status = std::system(command.c_str());
        errors_ = test::ReadBytes(errorsFile);
        std::filesystem::remove(errorsFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string errors_;
};

TEST_F(ProgramTest, JobFromTheArguments) {
    test::DrawPicture(at("families/Pan Integral.jpg"), kFormatJpeg, 30, 30);
    // The arguments are joined with spaces into the one text the job reads.
    EXPECT_EQ(RunPictor({"/F011", "127.0.0.1"}), 0);
    EXPECT_EQ(test::FileNames(at("resul")), std::vector<std::string>{"panintegral.png"});
    // No store database answered: the pictures reached no scale and are kept.
    EXPECT_EQ(test::FileNames(at("families")), std::vector<std::string>{"Pan Integral.jpg"});
    EXPECT_EQ(test::ReadBytes(at("convert.cfg")), "127.0.0.1\r\n 0 \r\n 1 \r\n 1 \r\n");
}

// Nobody watches a job without a window: what its message list would show goes to standard
// error. A display that is set but cannot be opened is no window either.
TEST_F(ProgramTest, AJobWithoutAWindowWritesItsMessagesToStandardError) {
    test::WriteLines(at("convert.cfg"), {"127.0.0.1", "0", "0", "0"});
    test::DrawPicture(at("families/a.jpg"), kFormatJpeg, 30, 30);
    test::WriteBytes(at("families/b.jpg"), 300);  // not a picture
    for (const std::string& display : {std::string(), tessel::testing::unusedDisplay()}) {
        SCOPED_TRACE("DISPLAY=" + display);
        EXPECT_EQ(RunPictor({"/F"}, display), 0);
        EXPECT_NE(
            errors_.find("pictor: Imagen no convertida: " + at("families/b.jpg").string() + "\n"),
            std::string::npos)
            << errors_;
        EXPECT_EQ(errors_.find("a.jpg"), std::string::npos) << errors_;
    }
}

TEST_F(ProgramTest, WithoutArgumentsAndNoDisplayToOpenItSaysSo) {
    // The second: a service or a stale remote session leaves DISPLAY set to a display nobody
    // serves.
    for (const std::string& display : {std::string(), tessel::testing::unusedDisplay()}) {
        SCOPED_TRACE("DISPLAY=" + display);
        EXPECT_EQ(RunPictor({}, display), 1);
        EXPECT_NE(errors_.find("pictor: no display"), std::string::npos) << errors_;
    }
}

TEST_F(ProgramTest, HelpDoesNothingElse) {
    EXPECT_EQ(RunPictor({"--help"}), 0);
    EXPECT_TRUE(std::filesystem::is_empty(root()));
}

}  // namespace
}  // namespace pictor
