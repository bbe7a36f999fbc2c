// Converts 250 pictures (200 JPEG of 1024 x 768, 50 PNG of 1024 x 768 with alpha) to 90 x 90
// with the processing run, and the same set with ImageMagick's `mogrify -resize 90x90!`, and
// prints both times.
//   pictor_bench [work-folder]     (default: a new folder under the temporary folder)
#include <FreeImage.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "pictor/conversion_run.h"
#include "pictor/free_image.h"
#include "pictor/pause.h"
#include "pictor/picture_list.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kJpegs = 200;
constexpr int kPngs = 50;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A picture with smooth areas, edges and noise, so that the codecs have real work to do.
pictor::Bitmap DrawSample(int seed, bool alpha) {
    pictor::Bitmap bitmap(FreeImage_Allocate(kWidth, kHeight, alpha ? 32 : 24));
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> noise(-12, 12);
    unsigned pitch = FreeImage_GetPitch(bitmap.get());
    int bytes = alpha ? 4 : 3;
    for (int y = 0; y < kHeight; ++y) {
        BYTE* line = FreeImage_GetBits(bitmap.get()) + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < kWidth; ++x) {
            bool stripe = ((x + seed * 37) / 64 + y / 48) % 2 == 0;
            BYTE* pixel = line + x * bytes;
            pixel[FI_RGBA_RED] = static_cast<BYTE>(std::clamp(x / 4 + noise(random), 0, 255));
            pixel[FI_RGBA_GREEN] = static_cast<BYTE>(std::clamp(y / 3 + noise(random), 0, 255));
            pixel[FI_RGBA_BLUE] = static_cast<BYTE>(stripe ? 200 : (seed * 13) % 256);
            if (alpha) pixel[FI_RGBA_ALPHA] = static_cast<BYTE>((x + y) % 256);
        }
    }
    return bitmap;
}

void MakeSampleSet(const fs::path& folder) {
    fs::create_directories(folder);
    for (int i = 0; i < kJpegs + kPngs; ++i) {
        bool png = i >= kJpegs;
        pictor::Bitmap sample = DrawSample(i, png);
        fs::path path = folder / fmt::format("Foto {:03}.{}", i, png ? "png" : "jpg");
        pictor::SaveImage(png ? pictor::kFormatPng : pictor::kFormatJpeg, sample.get(), path, 0);
    }
}

void CopySet(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to);
}

// The processing run's own steps, with the real Pause between pictures.
class BenchHost : public pictor::ConversionHost {
  public:
    void Pause() override { pictor::Pause(); }
    void SelectEntry(std::size_t) override {}
    void PictureConverted(std::size_t) override { ++converted; }
    void PictureSkipped(std::size_t) override { ++skipped; }
    bool StopRequested() override { return false; }
    int converted = 0;
    int skipped = 0;
};

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double RunPictor(const fs::path& sources, const fs::path& work) {
    fs::create_directories(work / "resul");
    auto start = Clock::now();
    pictor::PictureList list;
    pictor::CollectPictures(sources.string(), list);
    pictor::SortPaths(list.paths(), 0, list.count());
    BenchHost host;
    pictor::ConversionJob job{work / "resul", work / "tmp.jpg", {90, 90}, false};
    pictor::RunConversion(job, list.paths(), host);
    double seconds = Seconds(start);
    if (host.converted != kJpegs + kPngs) {
        fmt::print(stderr, "pictor converted {} pictures, skipped {}\n", host.converted,
                   host.skipped);
        std::exit(1);
    }
    return seconds;
}

double RunMogrify(const fs::path& folder, const char* threads) {
    std::vector<std::string> args = {"-resize", "90x90!"};
    for (const auto& entry : fs::directory_iterator(folder))
        args.push_back(entry.path().string());
    if (threads != nullptr) ::setenv("MAGICK_THREAD_LIMIT", threads, 1);
    auto start = Clock::now();
    int status = support::runAndWait("/usr/bin/mogrify", args, support::Window::Shared);
    double seconds = Seconds(start);
    ::unsetenv("MAGICK_THREAD_LIMIT");
    if (status != 0) {
        fmt::print(stderr, "mogrify ended with status {}\n", status);
        std::exit(1);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path work = argc > 1
                        ? fs::path(argv[1])
                        : fs::temp_directory_path() / fmt::format("pictor-bench-{}", ::getpid());
    fs::path samples = work / "samples";
    fmt::print("drawing {} JPEG and {} PNG pictures of {}x{} in {}\n", kJpegs, kPngs, kWidth,
               kHeight, samples.string());
    MakeSampleSet(samples);

    CopySet(samples, work / "pictor-src");
    double pictor = RunPictor(work / "pictor-src", work / "pictor");
    CopySet(samples, work / "mogrify-all");
    double mogrifyAll = RunMogrify(work / "mogrify-all", nullptr);
    CopySet(samples, work / "mogrify-one");
    double mogrifyOne = RunMogrify(work / "mogrify-one", "1");

    int pictures = kJpegs + kPngs;
    fmt::print("{:<48} {:>8} {:>12}\n", "250 pictures to 90x90", "seconds", "ms/picture");
    fmt::print("{:<48} {:>8.2f} {:>12.1f}\n", "pictor processing run (1 thread)", pictor,
               1000 * pictor / pictures);
    fmt::print("{:<48} {:>8.2f} {:>12.1f}\n", "mogrify -resize 90x90! (default threads)",
               mogrifyAll, 1000 * mogrifyAll / pictures);
    fmt::print("{:<48} {:>8.2f} {:>12.1f}\n", "mogrify -resize 90x90! (MAGICK_THREAD_LIMIT=1)",
               mogrifyOne, 1000 * mogrifyOne / pictures);
    if (argc <= 1) fs::remove_all(work);
    return 0;
}
