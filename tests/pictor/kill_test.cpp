// pictor killed with SIGKILL during a processing run, then run again: the second run starts
// from a clean results folder and no result carries another picture's pixels.
#include <FreeImage.h>
#include <fmt/format.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "pictor/free_image.h"
#include "pictor_fixture.h"
#include "support/process.h"

namespace pictor {
namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 30;

// A picture of one colour, told apart by its red and green.
RGBQUAD ColourOf(int picture) {
    return {static_cast<BYTE>(40 + picture * 3), static_cast<BYTE>(200 - picture * 5),
            static_cast<BYTE>(picture * 8), 0};
}

void DrawSolid(const fs::path& path, int picture) {
    Bitmap bitmap(FreeImage_Allocate(900, 700, 24));
    RGBQUAD colour = ColourOf(picture);
    for (unsigned y = 0; y < 700; ++y)
        for (unsigned x = 0; x < 900; ++x)
            FreeImage_SetPixelColor(bitmap.get(), x, y, &colour);
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(SaveImage(kFormatJpeg, bitmap.get(), path, 0)) << path;
}

bool Near(BYTE a, BYTE b) {
    return std::abs(int(a) - int(b)) <= 12;  // the JPEG step blurs colours a little
}

class PictorKill : public test::PictorTest {
  protected:
    void SetUp() override {
        for (int i = 0; i < kPictures; ++i)
            DrawSolid(root() / "sources" / fmt::format("foto{:02}.jpg", i), i);
    }
    // The pictures of the run into the advertising folder of `home`.
    void DrawPictures(const fs::path& home) {
        fs::create_directories(home / "publi");
        fs::copy(root() / "sources", home / "publi",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
    support::Process Start(const fs::path& home) {
        ::setenv("PICTOR_HOME", home.c_str(), 1);
        // Loopback address; positions 3 to 5: no deletion on the scales, no local copy.
        auto program = support::Process::start(PICTOR_EXE, {"/P001", "127.0.0.1"});
        ::unsetenv("PICTOR_HOME");
        return program;
    }
};

TEST_F(PictorKill, RunAfterAKilledRunGivesEveryPictureItsOwnResultAndNothingElse) {
    using Clock = std::chrono::steady_clock;
    const fs::path timing = root() / "timing";
    DrawPictures(timing);
    const auto start = Clock::now();
    ASSERT_EQ(Start(timing).wait(), 0);
    const auto whole = Clock::now() - start;

    const fs::path home = root() / "home";
    std::mt19937 random(4);
    std::uniform_real_distribution<double> moment(0.1, 0.9);
    int interrupted = 0;
    for (int kill = 0; kill < 3; ++kill) {
        DrawPictures(home);
        auto program = Start(home);
        std::this_thread::sleep_for(whole * moment(random));
        ::kill(program.pid(), SIGKILL);
        interrupted += program.wait() == 128 + SIGKILL;
    }
    EXPECT_GT(interrupted, 0) << "every run ended before its kill";
    // A result the killed run wrote half must not survive the next run.
    test::WriteBytes(home / "resul" / "ajena.png", 100);

    DrawPictures(home);
    ASSERT_EQ(Start(home).wait(), 0);
    std::vector<std::string> expected;
    for (int i = 0; i < kPictures; ++i)
        expected.push_back(fmt::format("foto{:02}.png", i));
    ASSERT_EQ(test::FileNames(home / "resul"), expected);
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(expected[i]);
        Bitmap result = LoadImage(kFormatPng, home / "resul" / expected[i]);
        ASSERT_TRUE(result);
        EXPECT_EQ(FreeImage_GetWidth(result.get()), 800u);
        EXPECT_EQ(FreeImage_GetHeight(result.get()), 347u);
        RGBQUAD got{}, want = ColourOf(i);
        FreeImage_GetPixelColor(result.get(), 400, 170, &got);
        EXPECT_TRUE(Near(got.rgbRed, want.rgbRed) && Near(got.rgbGreen, want.rgbGreen) &&
                    Near(got.rgbBlue, want.rgbBlue))
            << int(got.rgbRed) << "," << int(got.rgbGreen) << "," << int(got.rgbBlue);
    }
    // No store database answered on the loopback address: the pictures are kept for the next job.
    EXPECT_EQ(test::FileNames(home / "publi").size(), static_cast<std::size_t>(kPictures));
}

}  // namespace
}  // namespace pictor
