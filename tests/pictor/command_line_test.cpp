/*
 * Checks what FrmConvert does with the argument text it is opened with: /A followed by an address,
 * /F, an unknown letter, and no argument at all. The fixture's endCalls_ is expected to be 1 after
 * every command-line run and 0 when the window waits for the user. The store port is set so that
 * no database answers, which puts every run on the no-connection path.
 */
#include <gtest/gtest.h>
#include <cstdlib>

#include "pictor/free_image.h"
#include "pictor/frm_convert.h"
#include "pictor_fixture.h"

namespace pictor {
namespace {

using test::DrawPicture;
using test::FileNames;
using test::ReadBytes;
using test::WriteBytes;

class CommandLineTest : public test::PictorTest {
  protected:
    // It is set in the constructor, which runs before SetUp and before any window is opened.
    CommandLineTest() { ::setenv("PICTOR_DB_PORT", "1", 1); }  // no store database answers
};

TEST_F(CommandLineTest, ArticlesSaveTheSettingsAndEmptyTheFolderWithoutConverting) {
    DrawPicture(at("items/a.jpg"), kFormatJpeg, 30, 30);
    WriteBytes(at("resul/old.png"), 500);
    FrmConvert& form = OpenWindow("/A110127.0.0.1");
    form.show();
    // The address part of the argument becomes the first settings line, and each line ends with CR
    // LF.
    EXPECT_EQ(ReadBytes(at("convert.cfg")), "127.0.0.1\r\n 1 \r\n 1 \r\n 0 \r\n");
    EXPECT_TRUE(FileNames(at("items")).empty());
    EXPECT_EQ(FileNames(at("resul")), std::vector<std::string>{"old.png"});
    EXPECT_TRUE(form.ListT.items().empty());  // no transfer either
    EXPECT_EQ(endCalls_, 1);
}

TEST_F(CommandLineTest, FamiliesAreConvertedAndKeptWhenTheStoreIsNotReached) {
    DrawPicture(at("families/Pan.jpg"), kFormatJpeg, 30, 30);
    DrawPicture(at("families/sub/Leche.png"), kFormatPng, 30, 30);
    test::WriteLines(at("convert.cfg"), {"127.0.0.3", " 0 ", " 0 ", " 0 "});
    FrmConvert& form = OpenWindow("/F");
    form.show();
    // Result names are lower case and include the picture from the sub folder.
    EXPECT_EQ(FileNames(at("resul")), (std::vector<std::string>{"leche.png", "pan.png"}));
    EXPECT_EQ(form.ListT.items(),
              (std::vector<std::string>{"Estableciendo conexión.", "-->Sin conexión BBDD."}));
    EXPECT_EQ(form.TxtIP.text(), "127.0.0.3");  // the saved settings, untouched
    // The pictures reached no scale: the only copies are kept.
    EXPECT_EQ(FileNames(at("families")), std::vector<std::string>{"Pan.jpg"});
    EXPECT_EQ(endCalls_, 1);
}

TEST_F(CommandLineTest, UnknownLetterConvertsNothingAndEmptiesNothing) {
    DrawPicture(at("publi/a.jpg"), kFormatJpeg, 30, 30);
    WriteBytes(at("resul/old.png"), 500);
    FrmConvert& form = OpenWindow("/X");
    form.show();
    EXPECT_EQ(FileNames(at("resul")), std::vector<std::string>{"old.png"});
    EXPECT_EQ(FileNames(at("publi")), std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(form.ListT.listCount(), 2);  // the transfer of the last results
    EXPECT_EQ(endCalls_, 1);
}

TEST_F(CommandLineTest, NoArgumentTextWaitsForTheUser) {
    FrmConvert& form = OpenWindow();
    form.show();
    EXPECT_EQ(endCalls_, 0);
    // When there is no argument, no settings file is written.
    EXPECT_FALSE(std::filesystem::exists(at("convert.cfg")));
}

}  // namespace
}  // namespace pictor
