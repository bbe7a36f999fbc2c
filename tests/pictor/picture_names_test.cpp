/*
 * Tests for the naming rules applied to pictures: CleanPictureName reduces a source name and
 * ResultName gives the name of the PNG it is converted to, TransferName and FileNamePart shape
 * names for sending, and FormatCode picks the picture format from the extension.
 */
#include <gtest/gtest.h>

#include "pictor/clean_picture_name.h"
#include "pictor/free_image.h"

namespace pictor {
namespace {

// The expected results show names lowercased, with spaces, commas, percent signs and backslashes
// dropped; for non-PNG sources accented letters and ñ become plain ones and format words such as
// jpg, bmp or ico become png wherever they stand, while a PNG source keeps its letters.
TEST(CleanPictureName, ResultNamesOfSourceFiles) {
    static const struct {
        const char* source;
        int format;
        const char* result;
    } kCases[] = {
        {"Pan de Molde Ñ, 500g.jpg", kFormatJpeg, "pandemolden500g.png"},
        {"foto ñandú.jpeg", kFormatJpeg, "fotonandu.png"},
        {"bmp-logo.bmp", kFormatBmp, "png-logo.png"},
        {"jpg.jpeg", kFormatJpeg, "png.png"},  // "jpg" goes first, then "jpeg"
        {"ÁÉÍÓÚ 50%.gif", kFormatGif, "aeiou50.png"},
        {"Scan.tif", kFormatTiff, "scan.png"},
        {"Icono.ico", kFormatIco, "pngno.png"},  // every "ico", wherever it is
        {"A B.png", kFormatPng, "ab.png"},       // PNG keeps its name
        {"pingüino.png", kFormatPng, "pingüino.png"},
        {"a\\b.jpg", kFormatJpeg, "ab.png"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ResultName(CleanPictureName(c.source), c.format), c.result) << c.source;
    }
}

TEST(CleanPictureName, TransferNameOnlyDropsSeparatorsSpacesAndPercent) {
    // Case and underscores survive; only slashes, backslashes, spaces and percent signs go.
    EXPECT_EQ(TransferName("P_A b%/c\\.png"), "P_Abc.png");
    // The part after the last slash; a name without one comes back whole.
    EXPECT_EQ(FileNamePart("/x/items/sub/Ana.jpg"), "Ana.jpg");
    EXPECT_EQ(FileNamePart("Ana.jpg"), "Ana.jpg");
}

TEST(FormatCode, ByTheLastThreeLettersInAnyCase) {
    static const struct {
        const char* path;
        std::optional<int> format;
    } kCases[] = {
        {"a.jpg", kFormatJpeg}, {"a.JPEG", kFormatJpeg}, {"a.bmp", kFormatBmp},
        {"a.gif", kFormatGif},  {"a.tif", kFormatTiff},  {"a.ico", kFormatIco},
        {"a.png", kFormatPng},  {"a.txt", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(FormatCode(c.path), c.format) << c.path;
}

}  // namespace
}  // namespace pictor
