/*
 * Drives FrmConvert's picture conversion through its controls. An option button picks a category
 * folder and lists its pictures, CmdProcess converts each one into a PNG under resul, and ListT
 * collects the pictures that could not be converted. The tests draw their source pictures with
 * FreeImage. They then check the names, sizes, bit depths and pixels of the results, and the state
 * of the controls after a run.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <fstream>

#include "pictor/free_image.h"
#include "pictor/frm_convert.h"
#include "pictor/picture_size_check.h"
#include "pictor_fixture.h"

namespace pictor {
namespace {

using test::DrawPicture;
using test::FileNames;
using test::ReadPng;
using test::WriteBytes;

class ConversionTest : public test::PictorTest {
  protected:
    std::vector<std::string> Results() const { return FileNames(at("resul")); }
    test::PictureInfo Result(const std::string& name) const { return ReadPng(at("resul") / name); }
};

TEST_F(ConversionTest, VendorsBecomeCleanPngFilesOfTheirSize) {
    DrawPicture(at("vendors/Foto Ñandú.JPEG"), kFormatJpeg, 40, 30);
    DrawPicture(at("vendors/foto ñandú.jpeg"), kFormatJpeg, 40, 30);
    DrawPicture(at("vendors/bmp-logo.bmp"), kFormatBmp, 120, 20);
    DrawPicture(at("vendors/sub/Pan de Molde Ñ, 500g.jpg"), kFormatJpeg, 200, 100);
    WriteBytes(at("resul/old.png"), 500);
    FrmConvert& form = OpenWindow();
    form.OptVend.click();
    EXPECT_EQ(form.ListImg.listCount(), 3);
    EXPECT_EQ(form.TxtPath.text(), at("vendors").string());
    form.CmdProcess.click();

    // Names are lower-cased, spaces and commas are dropped, and accented letters lose their marks,
    // so the two Ñandú files share fotonandu.png. In bmp-logo the hyphen stays and 'bmp' becomes
    // 'png'. old.png is gone.
    EXPECT_EQ(Results(),
              (std::vector<std::string>{"fotonandu.png", "pandemolden500g.png", "png-logo.png"}));
    for (const std::string& name : Results()) {
        test::PictureInfo info = Result(name);
        // Every vendor picture comes out 90 by 90, whatever its source size.
        EXPECT_EQ(info.width, 90) << name;
        EXPECT_EQ(info.height, 90) << name;
    }
    EXPECT_EQ(form.Shape1.backColor(), kShapeIdle);
    EXPECT_TRUE(form.FrameTipo.enabled());
    EXPECT_TRUE(form.ListImg.enabled());
    EXPECT_TRUE(form.FrameToBAL.enabled());
    EXPECT_TRUE(form.FrameToFolder.enabled());
    EXPECT_TRUE(form.ListT.items().empty());
}

TEST_F(ConversionTest, SecondArticleImageHasItsSizeAndPrefix) {
    DrawPicture(at("items/ana.jpg"), kFormatJpeg, 64, 48);
    DrawPicture(at("items/Luz.png"), kFormatPng, 64, 48, 32);
    FrmConvert& form = OpenWindow();
    form.OptArt.click();
    EXPECT_TRUE(form.ChkItem.enabled());
    form.CmdProcess.click();
    EXPECT_EQ(Results(), (std::vector<std::string>{"ana.png", "luz.png"}));
    EXPECT_EQ(Result("ana.png").width, 90);

    // With ChkItem set, results get the P_ prefix and the larger size. The 90-pixel results of the
    // first run no longer remain in resul.
    form.ChkItem.click();
    form.CmdProcess.click();
    EXPECT_EQ(Results(), (std::vector<std::string>{"P_ana.png", "P_luz.png"}));
    test::PictureInfo ana = Result("P_ana.png");
    EXPECT_EQ(ana.width, 460);
    EXPECT_EQ(ana.height, 347);
    EXPECT_EQ(ana.bpp, 24);                  // through the JPEG intermediate
    EXPECT_EQ(Result("P_luz.png").bpp, 32);  // a PNG keeps its alpha

    form.OptFam.click();  // another category unchecks and locks the second image
    EXPECT_FALSE(form.ChkItem.enabled());
    EXPECT_EQ(form.ChkItem.value(), 0);
}

TEST_F(ConversionTest, OfTwoEqualCleanNamesTheLaterWins) {
    DrawPicture(at("logos/A B.png"), kFormatPng, 30, 30);
    DrawPicture(at("logos/ab.png"), kFormatPng, 60, 60);
    FrmConvert& form = OpenWindow();
    form.OptLogo.click();
    form.CmdProcess.click();
    EXPECT_EQ(Results(), std::vector<std::string>{"ab.png"});
    // Both come out 432 x 100; the later source is the one whose pixels stay.
    Bitmap later = LoadImage(kFormatPng, at("logos/ab.png"));
    Bitmap scaled = RescaleImage(later.get(), 432, 100);
    Bitmap result = LoadImage(kFormatPng, at("resul/ab.png"));
    ASSERT_TRUE(scaled && result);
    RGBQUAD expected{}, actual{};
    FreeImage_GetPixelColor(scaled.get(), 300, 80, &expected);
    FreeImage_GetPixelColor(result.get(), 300, 80, &actual);
    EXPECT_EQ(actual.rgbRed, expected.rgbRed);
    EXPECT_EQ(actual.rgbGreen, expected.rgbGreen);
}

TEST_F(ConversionTest, UnreadablePictureIsSkippedAndTheRunGoesOn) {
    DrawPicture(at("families/a.jpg"), kFormatJpeg, 50, 50);
    WriteBytes(at("families/b.jpg"), 300);  // not a picture
    DrawPicture(at("families/c.gif"), kFormatGif, 50, 50, 8);
    DrawPicture(at("families/d.ico"), kFormatIco, 32, 32, 32);
    DrawPicture(at("families/e.tif"), kFormatTiff, 50, 50);
    FrmConvert& form = OpenWindow();
    form.OptFam.click();
    form.CmdProcess.click();
    // The unreadable b.jpg is skipped, and every picture after it is still converted.
    EXPECT_EQ(Results(), (std::vector<std::string>{"a.png", "c.png", "d.png", "e.png"}));
    // The one ListT line is the prefix text followed by the full path of the skipped file.
    EXPECT_EQ(form.ListT.items(),
              std::vector<std::string>{"Imagen no convertida: " + at("families/b.jpg").string()});
    // b's name got nothing, not even the intermediate left behind by a.
    EXPECT_FALSE(std::filesystem::exists(at("resul/b.png")));
}

// A picture of one colour in a FreeImage type other than the standard bitmap: `grey` for the
// single-channel types, else red, green, blue as given, each 0 to 1 of the channel's range.
void PaintDeep(const std::filesystem::path& path, int format, FREE_IMAGE_TYPE type, double red,
               double green, double blue) {
    std::filesystem::create_directories(path.parent_path());
    Bitmap bitmap(FreeImage_AllocateT(type, 40, 30));
    ASSERT_TRUE(bitmap);
    // Maps 0..1 onto 0..65535 with rounding: 0.5 gives 32768, 0.25 gives 16384 and 0.75 gives
    // 49151.
    auto word = [](double v) { return static_cast<WORD>(v * 65535 + 0.5); };
    // Each scan line is cast to the pixel type of `type`. Only the six listed types are filled.
    for (unsigned y = 0; y < 30; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), y);
        for (unsigned x = 0; x < 40; ++x) {
            switch (type) {
                case FIT_UINT16:
                    reinterpret_cast<WORD*>(line)[x] = word(red);
                    break;
                case FIT_FLOAT:
                    reinterpret_cast<float*>(line)[x] = float(red);
                    break;
                case FIT_RGB16:
                    reinterpret_cast<FIRGB16*>(line)[x] = {word(red), word(green), word(blue)};
                    break;
                case FIT_RGBA16:
                    reinterpret_cast<FIRGBA16*>(line)[x] = {word(red), word(green), word(blue),
                                                            65535};
                    break;
                case FIT_RGBF:
                    reinterpret_cast<FIRGBF*>(line)[x] = {float(red), float(green), float(blue)};
                    break;
                case FIT_RGBAF:
                    reinterpret_cast<FIRGBAF*>(line)[x] = {float(red), float(green), float(blue),
                                                           1.0f};
                    break;
                default:
                    // FAIL inside this void helper returns from it, so the picture is not saved.
                    FAIL() << "type " << type;
            }
        }
    }
    ASSERT_TRUE(SaveImage(format, bitmap.get(), path, 0)) << path;
}

// Scanners write 16-bit grey; other programs 16-bit colour and float. Each comes out an ordinary
// picture of its own colours.
TEST_F(ConversionTest, PicturesOfMoreThanEightBitsPerChannelConvert) {
    const struct {
        const char* name;
        int format;
        FREE_IMAGE_TYPE type;
        int red, green, blue;  // expected, 0 to 255
    } cases[] = {
        {"grey16.tif", kFormatTiff, FIT_UINT16, 128, 128, 128},
        {"grey16.png", kFormatPng, FIT_UINT16, 128, 128, 128},
        {"rgb16.tif", kFormatTiff, FIT_RGB16, 128, 64, 191},
        {"rgba16.png", kFormatPng, FIT_RGBA16, 128, 64, 191},
        {"float.tif", kFormatTiff, FIT_FLOAT, 128, 128, 128},
        {"rgbf.tif", kFormatTiff, FIT_RGBF, 128, 64, 191},
        {"rgbaf.tif", kFormatTiff, FIT_RGBAF, 128, 64, 191},
    };
    for (const auto& c : cases) {
        const bool grey = c.type == FIT_UINT16 || c.type == FIT_FLOAT;
        // Grey types get 0.5 everywhere. Colour types get 0.5, 0.25 and 0.75, which on 8 bits is
        // 128, 64 and 191, within the tolerance of 3 checked below.
        PaintDeep(at("families") / c.name, c.format, c.type, 0.5, grey ? 0.5 : 0.25,
                  grey ? 0.5 : 0.75);
    }
    FrmConvert& form = OpenWindow();
    form.OptFam.click();
    form.CmdProcess.click();
    // ListT.list(0) is printed only on failure, to name the first picture that was not converted.
    EXPECT_TRUE(form.ListT.items().empty()) << form.ListT.list(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string result = c.name;
        // The last three characters are replaced with png, which holds because every name here has
        // a three-letter extension.
        result.replace(result.size() - 3, 3, "png");
        Bitmap bitmap = LoadImage(kFormatPng, at("resul") / result);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(FreeImage_GetImageType(bitmap.get()), FIT_BITMAP);
        EXPECT_EQ(FreeImage_GetWidth(bitmap.get()), 90u);
        Bitmap rgb(FreeImage_ConvertTo24Bits(bitmap.get()));  // a grey result has a palette
        RGBQUAD colour{};
        ASSERT_TRUE(FreeImage_GetPixelColor(rgb.get(), 45, 45, &colour));
        EXPECT_NEAR(colour.rgbRed, c.red, 3);
        EXPECT_NEAR(colour.rgbGreen, c.green, 3);
        EXPECT_NEAR(colour.rgbBlue, c.blue, 3);
    }
}

// Among the pictures a system ships there are ".ico" files holding PNG data and ".png" files
// holding icons. The content decides how a picture is read; the name, what it is called.
TEST_F(ConversionTest, APictureIsReadByWhatItHoldsNotByItsExtension) {
    // Each file holds one format while its name claims another.
    DrawPicture(at("logos/png inside.ico"), kFormatPng, 32, 32, 32);
    DrawPicture(at("logos/icon inside.png"), kFormatIco, 32, 32, 32);
    DrawPicture(at("logos/bmp inside.jpg"), kFormatBmp, 32, 32);
    FrmConvert& form = OpenWindow();
    form.OptLogo.click();
    form.CmdProcess.click();
    EXPECT_TRUE(form.ListT.items().empty()) << form.ListT.list(0);
    EXPECT_EQ(Results(),
              (std::vector<std::string>{"bmpinside.png", "iconinside.png", "pnginside.png"}));
    EXPECT_EQ(Result("pnginside.png").bpp, 24);   // through the JPEG intermediate, as an .ico
    EXPECT_EQ(Result("iconinside.png").bpp, 32);  // saved directly, as a .png
    // A logo comes out 432 pixels wide.
    EXPECT_EQ(Result("iconinside.png").width, 432);
}

// Damaged headers found by fuzzing: a 120-byte icon claiming 5 x 536870915 pixels, a 53-byte
// GIF claiming 65535 x 65535 (decoding either took minutes) and a PNG text chunk claiming a
// gigabyte (1.6 GB allocated for a 281-byte file). All are refused from their headers.
TEST_F(ConversionTest, PictureWhoseHeaderClaimsGigabytesIsSkippedWithoutDecoding) {
    const std::string corpus = FUZZ_CORPUS "/picture/";
    std::filesystem::create_directories(at("families"));
    for (const char* seed : {"ico_half_gigapixel_header.seed", "gif_gigapixel_header.seed",
                             "png_chunk_longer_than_file.seed"}) {
        // The first byte of a seed chooses the ending; the picture follows.
        const std::string bytes = test::ReadBytes(corpus + seed).substr(1);
        // GIF data starts with "GIF" and PNG data has "PNG" after its first byte. Anything else is
        // saved as an icon.
        const std::string ending = bytes.substr(0, 3) == "GIF"   ? ".gif"
                                   : bytes.substr(1, 3) == "PNG" ? ".png"
                                                                 : ".ico";
        // The ending is appended after the seed's full name, giving for example
        // gif_gigapixel_header.seed.gif.
        std::ofstream(at(std::string("families/") + seed + ending), std::ios::binary) << bytes;
    }
    DrawPicture(at("families/gradient.gif"), kFormatGif, 50, 50, 8);
    DrawPicture(at("families/gradient.ico"), kFormatIco, 32, 32, 32);
    EXPECT_FALSE(
        PlausiblePictureSize(kFormatIco, at("families/ico_half_gigapixel_header.seed.ico")));
    EXPECT_FALSE(PlausiblePictureSize(kFormatGif, at("families/gif_gigapixel_header.seed.gif")));
    EXPECT_FALSE(
        PlausiblePictureSize(kFormatPng, at("families/png_chunk_longer_than_file.seed.png")));
    FrmConvert& form = OpenWindow();
    form.OptFam.click();
    form.CmdProcess.click();
    // gradient.gif and gradient.ico both clean to gradient.png, so one result remains. The three
    // damaged seeds are the three ListT lines.
    EXPECT_EQ(Results(), (std::vector<std::string>{"gradient.png"}));
    EXPECT_EQ(form.ListT.items().size(), 3u);
}

TEST_F(ConversionTest, ZeroSizeSkipsEveryPicture) {
    test::WriteLines(at("cfgconvert.cfg"), {"800", "347", "0"});
    DrawPicture(at("items/a.jpg"), kFormatJpeg, 50, 50);
    FrmConvert& form = OpenWindow();
    form.OptArt.click();
    form.CmdProcess.click();
    // With these settings the article picture is not converted, and it gets one ListT line.
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(form.ListT.listCount(), 1);
}

TEST_F(ConversionTest, RunOverTheResultsListingChangesNothing) {
    DrawPicture(at("vendors/v.jpg"), kFormatJpeg, 50, 50);
    FrmConvert& form = OpenWindow();
    form.OptVend.click();
    form.CmdProcess.click();
    std::string before = test::ReadBytes(at("resul/v.png"));
    // Listing the results folder makes resul both the source and the target of the next run.
    form.ListCategory(kCatResults);
    EXPECT_EQ(form.ListImg.listCount(), 1);
    form.CmdProcess.click();
    EXPECT_EQ(Results(), std::vector<std::string>{"v.png"});
    // The file is left byte for byte as it was, and one line goes to ListT.
    EXPECT_EQ(test::ReadBytes(at("resul/v.png")), before);
    EXPECT_EQ(form.ListT.listCount(), 1);
    EXPECT_TRUE(form.FrameTipo.enabled());
}

TEST_F(ConversionTest, EmptyListLeavesTheResults) {
    WriteBytes(at("resul/keep.png"), 500);
    FrmConvert& form = OpenWindow();
    form.OptPubli.click();
    form.CmdProcess.click();
    // With no pictures listed, resul is not emptied.
    EXPECT_EQ(Results(), std::vector<std::string>{"keep.png"});
}

TEST_F(ConversionTest, PararEndsTheRunAfterTheCurrentPicture) {
    DrawPicture(at("publi/a.png"), kFormatPng, 20, 20);
    DrawPicture(at("publi/b.png"), kFormatPng, 20, 20);
    FrmConvert& form = OpenWindow();
    form.OptPubli.click();
    // The user presses "Parar" as soon as the first picture is highlighted.
    form.ListImg.onClick = [&form] { form.CmdStop.click(); };
    form.CmdProcess.click();
    EXPECT_EQ(Results(), std::vector<std::string>{"a.png"});
    EXPECT_EQ(form.Shape1.backColor(), kShapeIdle);

    form.ListImg.onClick = nullptr;
    form.CmdProcess.click();  // the next run starts with the flag cleared
    // The second run converts a again and then b.
    EXPECT_EQ(Results(), (std::vector<std::string>{"a.png", "b.png"}));
}

}  // namespace
}  // namespace pictor
