// Converts 250 pictures (200 JPEG of 1024 x 768, 50 PNG of 1024 x 768 with alpha) to 90 x 90
// with the processing run, and the same set with ImageMagick's `mogrify`; prints the times (wall
// and CPU), the ratio to `mogrify -define jpeg:size=... -resize 90x90!` run as two processes in
// parallel (target: at most 1.0), and how far the JPEG results decoded at a reduced size are
// from those of a full decode (PSNR; target: at least 35 dB for every picture).
//   pictor_bench [work-folder]     (default: a new folder under the temporary folder)
// PICTOR_THREADS caps the threads of the processing run, as for the program.
#include <FreeImage.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "pictor/conversion_run.h"
#include "pictor/conversion_threads.h"
#include "pictor/free_image.h"
#include "pictor/pause.h"
#include "pictor/picture_list.h"
#include "pictor/reduced_jpeg.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kJpegs = 200;
constexpr int kPngs = 50;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr pictor::PictureSize kTarget{90, 90};
constexpr int kMogrifyProcesses = 2;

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

std::string SampleName(int i) {
    return fmt::format("Foto {:03}.{}", i, i >= kJpegs ? "png" : "jpg");
}

// The result the processing run makes of sample i.
std::string ResultName(int i) {
    return fmt::format("foto{:03}.png", i);
}

void MakeSampleSet(const fs::path& folder) {
    fs::create_directories(folder);
    for (int i = 0; i < kJpegs + kPngs; ++i) {
        bool png = i >= kJpegs;
        pictor::Bitmap sample = DrawSample(i, png);
        pictor::SaveImage(png ? pictor::kFormatPng : pictor::kFormatJpeg, sample.get(),
                          folder / SampleName(i), 0);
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

struct Times {
    double wall = 0;
    double cpu = 0;
};

double CpuSeconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times `work`, with the CPU time of this process (all its threads) or of its children.
template <typename Work>
Times Measure(int who, Work work) {
    double cpu = CpuSeconds(who);
    auto start = Clock::now();
    work();
    return {std::chrono::duration<double>(Clock::now() - start).count(), CpuSeconds(who) - cpu};
}

Times RunPictor(const fs::path& sources, const fs::path& work, unsigned threads, bool reduced) {
    fs::create_directories(work / "resul");
    BenchHost host;
    Times times = Measure(RUSAGE_SELF, [&] {
        pictor::PictureList list;
        pictor::CollectPictures(sources.string(), list);
        pictor::SortPaths(list.paths(), 0, list.count());
        pictor::ConversionJob job{work / "resul", kTarget, false, threads, reduced};
        pictor::RunConversion(job, list.paths(), host);
    });
    if (host.converted != kJpegs + kPngs) {
        fmt::print(stderr, "pictor converted {} pictures, skipped {}\n", host.converted,
                   host.skipped);
        std::exit(1);
    }
    return times;
}

void CheckStatus(int status) {
    if (status == 0) return;
    fmt::print(stderr, "mogrify ended with status {}\n", status);
    std::exit(1);
}

Times RunMogrify(const fs::path& folder, const char* threads) {
    std::vector<std::string> args = {"-resize", "90x90!"};
    for (const auto& entry : fs::directory_iterator(folder))
        args.push_back(entry.path().string());
    if (threads != nullptr) ::setenv("MAGICK_THREAD_LIMIT", threads, 1);
    Times times = Measure(RUSAGE_CHILDREN, [&] {
        CheckStatus(support::runAndWait("/usr/bin/mogrify", args, support::Window::Shared));
    });
    ::unsetenv("MAGICK_THREAD_LIMIT");
    return times;
}

// mogrify as one would run it on a machine of kMogrifyProcesses cores: that many processes of
// one thread each, over equal shares of the files, JPEGs decoded at the size the decoder needs
// to keep for the target (the same reduction the processing run chooses).
Times RunMogrifyInParallel(const fs::path& folder) {
    std::vector<std::vector<std::string>> shares(kMogrifyProcesses);
    std::string size = fmt::format("jpeg:size={}x{}", pictor::kJpegReserve * kTarget.width,
                                   pictor::kJpegReserve * kTarget.height);
    for (auto& share : shares)
        share = {"-define", size, "-resize", "90x90!"};
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        shares[n++ % kMogrifyProcesses].push_back(entry.path().string());
    ::setenv("MAGICK_THREAD_LIMIT", "1", 1);
    Times times = Measure(RUSAGE_CHILDREN, [&] {
        std::vector<support::Process> processes;
        for (const auto& share : shares)
            processes.push_back(
                support::Process::start("/usr/bin/mogrify", share, support::Window::Shared));
        for (auto& process : processes)
            CheckStatus(process.wait());
    });
    ::unsetenv("MAGICK_THREAD_LIMIT");
    return times;
}

// Peak signal-to-noise ratio of two pictures of the target size, over their colour channels.
double Psnr(FIBITMAP* a, FIBITMAP* b) {
    pictor::Bitmap first(a != nullptr ? FreeImage_ConvertTo24Bits(a) : nullptr);
    pictor::Bitmap second(b != nullptr ? FreeImage_ConvertTo24Bits(b) : nullptr);
    if (!first || !second) {
        fmt::print(stderr, "a picture to compare is missing\n");
        std::exit(1);
    }
    double squares = 0;
    for (int y = 0; y < kTarget.height; ++y) {
        const BYTE* p = FreeImage_GetScanLine(first.get(), y);
        const BYTE* q = FreeImage_GetScanLine(second.get(), y);
        for (int x = 0; x < kTarget.width * 3; ++x)
            squares += (p[x] - q[x]) * (p[x] - q[x]);
    }
    double mse = squares / (kTarget.width * kTarget.height * 3);
    return mse == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255 * 255 / mse);
}

// The picture as the run has it once decoded and rescaled, before anything else touches it.
pictor::Bitmap Rescaled(const fs::path& jpeg, bool reduced) {
    std::optional<pictor::PictureSize> reduceFor;
    if (reduced) reduceFor = kTarget;
    pictor::Bitmap loaded =
        pictor::ToStandardBitmap(pictor::LoadPicture(pictor::kFormatJpeg, jpeg, reduceFor));
    return pictor::RescaleImage(loaded.get(), kTarget.width, kTarget.height);
}

// The JPEG intermediate of the conversion: the picture encoded at the library's default quality.
pictor::Bitmap ThroughJpeg(FIBITMAP* bitmap) {
    pictor::MemoryStream jpeg = pictor::SaveToMemory(pictor::kFormatJpeg, bitmap, 0);
    return pictor::LoadFromMemory(pictor::kFormatJpeg, jpeg.get(), 0);
}

struct Spread {
    double lowest = std::numeric_limits<double>::infinity();
    double sum = 0;
    int count = 0;
    void add(double psnr) {
        lowest = std::min(lowest, psnr);
        sum += std::isinf(psnr) ? 99 : psnr;
        ++count;
    }
    std::string text() const {
        return fmt::format("lowest {:5.1f} dB, mean {:5.1f} dB", lowest, sum / count);
    }
};

// How far the JPEG samples decoded at a reduced size are from their full decode: rescaled to the
// target (what the reduction changes; the target applies here), and as result files, after the
// JPEG intermediate, whose own loss against its input is shown beside.
void PrintPsnr(const fs::path& samples, const fs::path& work, int reduction) {
    Spread rescaled, results, intermediate;
    for (int i = 0; i < kJpegs; ++i) {
        pictor::Bitmap reduced = Rescaled(samples / SampleName(i), true);
        pictor::Bitmap whole = Rescaled(samples / SampleName(i), false);
        rescaled.add(Psnr(reduced.get(), whole.get()));
        intermediate.add(Psnr(ThroughJpeg(whole.get()).get(), whole.get()));
        fs::path result = fs::path("resul") / ResultName(i);
        pictor::Bitmap a = pictor::LoadImage(pictor::kFormatPng, work / "pictor" / result);
        pictor::Bitmap b = pictor::LoadImage(pictor::kFormatPng, work / "pictor-full" / result);
        results.add(Psnr(a.get(), b.get()));
    }
    fmt::print("PSNR of the {} JPEGs decoded at 1/{} against decoded whole:\n", kJpegs, reduction);
    fmt::print("  rescaled to 90x90            {}  (target: at least 35 dB)\n", rescaled.text());
    fmt::print("  result files                 {}\n", results.text());
    fmt::print("  JPEG intermediate vs input   {}  (the loss the conversion always had)\n",
               intermediate.text());
}

void PrintLine(const std::string& what, Times times) {
    fmt::print("{:<58} {:>7.2f} {:>7.2f} {:>9.1f}\n", what, times.wall, times.cpu,
               1000 * times.wall / (kJpegs + kPngs));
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
    const unsigned threads = pictor::ConversionThreads();
    pictor::Bitmap header(
        FreeImage_Load(FIF_JPEG, (samples / SampleName(0)).c_str(), FIF_LOAD_NOPIXELS));
    const int reduction = pictor::JpegReduction(FreeImage_GetWidth(header.get()),
                                                FreeImage_GetHeight(header.get()), kTarget);

    CopySet(samples, work / "pictor-src");
    Times pictor = RunPictor(work / "pictor-src", work / "pictor", threads, true);
    Times full = RunPictor(work / "pictor-src", work / "pictor-full", 1, false);
    CopySet(samples, work / "mogrify-parallel");
    Times mogrifyParallel = RunMogrifyInParallel(work / "mogrify-parallel");
    CopySet(samples, work / "mogrify-all");
    Times mogrifyAll = RunMogrify(work / "mogrify-all", nullptr);
    CopySet(samples, work / "mogrify-one");
    Times mogrifyOne = RunMogrify(work / "mogrify-one", "1");

    fmt::print("{:<58} {:>7} {:>7} {:>9}\n", "250 pictures to 90x90", "wall s", "CPU s",
               "ms/pict.");
    PrintLine(
        fmt::format("pictor processing run ({} threads, JPEG decoded at 1/{})", threads, reduction),
        pictor);
    PrintLine("pictor processing run (1 thread, JPEG decoded whole)", full);
    PrintLine(fmt::format("mogrify -define jpeg:size=.. -resize 90x90! x {} processes",
                          kMogrifyProcesses),
              mogrifyParallel);
    PrintLine("mogrify -resize 90x90! (default threads)", mogrifyAll);
    PrintLine("mogrify -resize 90x90! (MAGICK_THREAD_LIMIT=1)", mogrifyOne);
    fmt::print("ratio pictor / mogrify x {} (wall)  {:6.2f}  (target: at most 1.0)\n",
               kMogrifyProcesses, pictor.wall / mogrifyParallel.wall);
    PrintPsnr(samples, work, reduction);
    if (argc <= 1) fs::remove_all(work);
    return 0;
}
