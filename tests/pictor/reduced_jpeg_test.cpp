// A JPEG decoded at a reduced size must still be at least twice its target each way, or the
// bicubic rescale that follows shows the difference.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include "pictor/reduced_jpeg.h"
#include "pictor_fixture.h"

namespace pictor {
namespace {

static_assert(kJpegReserve == 2, "the cases below are worked out for twice the target");

TEST(ReducedJpeg, DividesWhileBothDirectionsKeepTwiceTheTarget) {
    const struct {
        unsigned width, height;
        PictureSize target;
        int reduction;
    } cases[] = {
        {1024, 768, {90, 90}, 4},  {4000, 3000, {460, 347}, 4}, {1024, 768, {460, 347}, 1},
        {2000, 100, {90, 90}, 1},  {1600, 400, {90, 90}, 2},    {100, 2000, {90, 90}, 1},
        {1433, 1433, {90, 90}, 8},  // a divided side is rounded up: 180
        {1432, 1432, {90, 90}, 4}, {180, 180, {90, 90}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JpegReduction(c.width, c.height, c.target), c.reduction)
            << c.width << "x" << c.height << " for " << c.target.width << "x" << c.target.height;
    }
}

class ReducedJpegFile : public test::PictorTest {};

// The library reads its size hint by the longer side only; the flags must still give exactly
// the reduction asked for, whichever side is the longer.
TEST_F(ReducedJpegFile, TheDecoderDividesByTheReductionAskedFor) {
    const struct {
        int width, height, reduction;
    } cases[] = {
        {1000, 750, 2}, {1000, 750, 4}, {1000, 750, 8}, {17, 1023, 8},
        {999, 333, 2},  {333, 999, 4},  {640, 480, 1},
    };
    for (const auto& c : cases) {
        std::filesystem::path path =
            at("j") / (std::to_string(c.width) + "x" + std::to_string(c.height) + ".jpg");
        test::DrawPicture(path, kFormatJpeg, c.width, c.height);
        Bitmap bitmap =
            LoadImage(kFormatJpeg, path, JpegReductionFlags(c.width, c.height, c.reduction));
        ASSERT_TRUE(bitmap) << path;
        EXPECT_EQ(FreeImage_GetWidth(bitmap.get()),
                  unsigned((c.width + c.reduction - 1) / c.reduction))
            << path << " / " << c.reduction;
        EXPECT_EQ(FreeImage_GetHeight(bitmap.get()),
                  unsigned((c.height + c.reduction - 1) / c.reduction))
            << path << " / " << c.reduction;
    }
}

}  // namespace
}  // namespace pictor
