#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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
        test::SetScales({{1, 1, "127.0.0.1"}, {1, 2, "127.0.0.2"}});
        for (int n : {1, 2})
            Scale(n).makeFolder("/home/qvscale/Pictures/Families");
    }

    int Run(const std::string& argumentText) {
        ::setenv("PICTOR_HOME", root().c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        return tessel::fixtures::RunToEnd({PICTOR_EXE, argumentText}, at("pictor.out"));
    }

    std::string Report() { return test::ReadBytes(at("transfer.log")); }
};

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
    EXPECT_NE(Report().find("127.0.0.2  reachable  sent 2  failed 0"), std::string::npos);
}

TEST_F(ProgramTransferTest, SourcesAreKeptWhenTheStoreIsNotReached) {
    DrawPicture(at("families/pan.jpg"), kFormatJpeg, 30, 30);
    test::StoreServer().stop();
    int status = Run("/F011127.0.0.1   ");  // long enough to carry the settings
    test::StoreServer().start();
    ASSERT_EQ(status, 0) << test::ReadBytes(at("pictor.out"));
    EXPECT_EQ(test::ReadBytes(at("convert.cfg")), "127.0.0.1\r\n 0 \r\n 1 \r\n 1 \r\n");
    EXPECT_EQ(FileNames(at("families")), std::vector<std::string>{"pan.jpg"});
    EXPECT_EQ(FileNames(at("resul")), std::vector<std::string>{"pan.png"});
    EXPECT_TRUE(RemoteFiles(1, "/home/qvscale/Pictures/Families/").empty());
    EXPECT_NE(Report().find("database not reachable"), std::string::npos);
    EXPECT_NE(Report().find("source pictures kept in " + at("families").string()),
              std::string::npos);
}

TEST_F(ProgramTransferTest, ArticlesAreEmptiedWithoutAnyTransfer) {
    DrawPicture(at("items/a.jpg"), kFormatJpeg, 30, 30);
    ASSERT_EQ(Run("/A110127.0.0.1"), 0);
    EXPECT_TRUE(FileNames(at("items")).empty());
    EXPECT_FALSE(std::filesystem::exists(at("transfer.log")));
    EXPECT_TRUE(Scale(1).commands().empty());
}

}  // namespace
}  // namespace pictor
