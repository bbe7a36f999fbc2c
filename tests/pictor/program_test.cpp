// The pictor executable, run as a process on a temporary program folder.
#include <cstdlib>

#include <gtest/gtest.h>

#include "pictor/free_image.h"
#include "pictor_fixture.h"
#include "support/process.h"

namespace pictor {
namespace {

class ProgramTest : public test::PictorTest {
  protected:
    int RunPictor(const std::vector<std::string>& args) {
        ::setenv("PICTOR_HOME", root().c_str(), 1);
        ::setenv("PICTOR_DB_PORT", "1", 1);  // no store database answers
        int status = support::runAndWait(PICTOR_EXE, args);
        ::unsetenv("PICTOR_HOME");
        return status;
    }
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

TEST_F(ProgramTest, HelpDoesNothingElse) {
    EXPECT_EQ(RunPictor({"--help"}), 0);
    EXPECT_TRUE(std::filesystem::is_empty(root()));
}

}  // namespace
}  // namespace pictor
