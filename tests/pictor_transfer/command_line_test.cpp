/*
 * Runs the real pictor executable unattended against the loopback store database and the fake
 * scales of the test servers, then checks what reached each scale, what stayed in the source
 * folder and what transfer.log reports. The constructor starts the store server, registers two
 * scales and gives each a Families folder; Run sets PICTOR_HOME and the display, then starts the
 * program and waits for its end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "fixtures/server_process.h"
#include "pictor/free_image.h"
#include "pictor_fixture.h"
#include "servers.h"

namespace pictor {
namespace {

using test::DrawPicture;
using test::FileNames;
using test::RemoteFiles;
using test::Scale;

// The real program, unattended, on a program folder whose store is on loopback.
class ProgramTransferTest : public test::PictorTest {
  protected:
    ProgramTransferTest() {
        test::StoreServer();
        test::ResetScales();
        // Each entry is counter, number and address, the fields the scale list is ordered by.
        test::SetScales({{1, 1, "127.0.0.1"}, {1, 2, "127.0.0.2"}});
        // Each scale gets the Families folder the families job sends into.
        for (int n : {1, 2})
            Scale(n).makeFolder("/home/qvscale/Pictures/Families");
    }

    // Runs the program headless, or on the X display `display` when one is given.
    int Run(const std::string& argumentText, const std::string& display = {}) {
        ::setenv("PICTOR_HOME", root().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        // Without DISPLAY the program runs headless; WAYLAND_DISPLAY is cleared above so only an X
        // display given here can be used.
        if (display.empty()) {
            ::unsetenv("DISPLAY");
        } else {
            ::setenv("DISPLAY", display.c_str(), 1);
        }
        // The program's output goes to pictor.out, which the assertions print when a status check
        // fails.
        return tessel::fixtures::RunToEnd({PICTOR_EXE, argumentText}, at("pictor.out"));
    }

    std::string Report() { return test::ReadBytes(at("transfer.log")); }
};

// With settings 0, 0, 0 from convert.cfg the two families pictures are converted to cleaned PNG
// names, sent to both scales and removed from the source folder.
TEST_F(ProgramTransferTest, FamiliesAreConvertedSentToEveryScaleAndEmptied) {
    test::WriteLines(at("convert.cfg"), {"127.0.0.1", " 0 ", " 0 ", " 0 "});
    DrawPicture(at("families/Pan Blanco.jpg"), kFormatJpeg, 30, 30);
    DrawPicture(at("families/leche.png"), kFormatPng, 30, 30);
    ASSERT_EQ(Run("/F"), 0) << test::ReadBytes(at("pictor.out"));
    for (int n : {1, 2}) {
        EXPECT_EQ(RemoteFiles(n, "/home/qvscale/Pictures/Families/"),
                  (std::vector<std::string>{"leche.png", "panblanco.png"}));
    }
    EXPECT_TRUE(FileNames(at("families")).empty());
    // The report names each scale by address with whether it was reached and how many files were
    // sent and failed.
    EXPECT_NE(Report().find("127.0.0.2  reachable  sent 2  failed 0"), std::string::npos);
}

TEST_F(ProgramTransferTest, WithADisplayTheJobShowsItsWindowAndStillEnds) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb";
    // Xvfb picks a free display and writes its number to its standard output, the log.
    tessel::fixtures::ServerProcess xvfb({"/usr/bin/Xvfb", "-displayfd", "1", "-nolisten", "tcp"},
                                         at("xvfb.log"));
    std::string number;
    // Polls up to 500 times at 20 ms, about ten seconds, until Xvfb has written a whole line.
    for (int i = 0; i < 500 && number.find('\n') == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        number = test::ReadBytes(at("xvfb.log"));
    }
    ASSERT_NE(number.find('\n'), std::string::npos) << number;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The platform is saved so it can be put back once the run is over, leaving later tests with
    // the one they had.
    std::string savedPlatform = platform != nullptr ? platform : "";
    ::unsetenv("QT_QPA_PLATFORM");  // a real window on that display

    test::WriteLines(at("convert.cfg"), {"127.0.0.2", " 1 ", " 0 ", " 0 "});
    DrawPicture(at("families/pan.png"), kFormatPng, 30, 30);
    int status = Run("/F", ":" + number.substr(0, number.find('\n')));
    // Restored before the assertion below, since a failing ASSERT returns at once and would leave
    // it cleared.
    if (!savedPlatform.empty()) ::setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1);
    ASSERT_EQ(status, 0) << test::ReadBytes(at("pictor.out"));
    EXPECT_EQ(RemoteFiles(2, "/home/qvscale/Pictures/Families/"),
              std::vector<std::string>{"pan.png"});
    EXPECT_TRUE(FileNames(at("families")).empty());
}

TEST_F(ProgramTransferTest, SourcesAreKeptWhenTheStoreIsNotReached) {
    DrawPicture(at("families/pan.jpg"), kFormatJpeg, 30, 30);
    // The store server is stopped only around the run and started again straight after, so later
    // tests find it up.
    test::StoreServer().stop();
    // Flags 0, 1, 1 and the address from position 6; they are saved to convert.cfg as checked
    // below.
    int status = Run("/F011127.0.0.1   ");  // long enough to carry the settings
    test::StoreServer().start();
    ASSERT_EQ(status, 0) << test::ReadBytes(at("pictor.out"));
    // The settings from the command line reach convert.cfg even though the job could not transfer.
    EXPECT_EQ(test::ReadBytes(at("convert.cfg")), "127.0.0.1\r\n 0 \r\n 1 \r\n 1 \r\n");
    EXPECT_EQ(FileNames(at("families")), std::vector<std::string>{"pan.jpg"});
    // The converted picture stays in resul and the source stays in families when no scale list
    // could be read.
    EXPECT_EQ(FileNames(at("resul")), std::vector<std::string>{"pan.png"});
    EXPECT_TRUE(RemoteFiles(1, "/home/qvscale/Pictures/Families/").empty());
    EXPECT_NE(Report().find("database not reachable"), std::string::npos);
    EXPECT_NE(Report().find("source pictures kept in " + at("families").string()),
              std::string::npos);
}

// An items job converts and empties its folder but never transfers: no report is written and no
// scale receives a command.
TEST_F(ProgramTransferTest, ArticlesAreEmptiedWithoutAnyTransfer) {
    DrawPicture(at("items/a.jpg"), kFormatJpeg, 30, 30);
    ASSERT_EQ(Run("/A110127.0.0.1"), 0);
    EXPECT_TRUE(FileNames(at("items")).empty());
    EXPECT_FALSE(std::filesystem::exists(at("transfer.log")));
    EXPECT_TRUE(Scale(1).commands().empty());
}

}  // namespace
}  // namespace pictor
