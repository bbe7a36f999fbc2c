/*
 * Shared test helpers: they draw pictures, write and read files, and list file names. PictorTest
 * gives each test a new temporary root and installs a quiet test UI host. OpenWindow builds and
 * loads an FrmConvert in the program folder under that root. Teardown destroys the window before
 * restoring the previous host, then removes the root.
 */
#include "pictor_fixture.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "pictor/free_image.h"
#include "support/line_file.h"
#include "ui/host.h"

namespace pictor::test {

void DrawPicture(const std::filesystem::path& path, int format, int width, int height, int bpp) {
    std::filesystem::create_directories(path.parent_path());
    Bitmap bitmap(FreeImage_Allocate(width, height, bpp));
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red follows x, green follows y, blue is fixed at 128 and alpha follows x+y; for
            // example, width 30 at x=15 gives red 15*255/30=127.
            RGBQUAD colour{static_cast<BYTE>(x * 255 / width), static_cast<BYTE>(y * 255 / height),
                           128, static_cast<BYTE>((x + y) * 255 / (width + height))};
            FreeImage_SetPixelColor(bitmap.get(), x, y, &colour);
        }
    }
    // ASSERT in a void helper only ends this helper, so callers go on after a failed save.
    ASSERT_TRUE(SaveImage(format, bitmap.get(), path, 0)) << path;
}

PictureInfo ReadPng(const std::filesystem::path& path) {
    Bitmap bitmap = LoadImage(kFormatPng, path, 0);
    // A PNG that cannot be loaded yields a value-initialized PictureInfo.
    if (!bitmap) return {};
    return {static_cast<int>(FreeImage_GetWidth(bitmap.get())),
            static_cast<int>(FreeImage_GetHeight(bitmap.get())),
            static_cast<int>(FreeImage_GetBPP(bitmap.get()))};
}

void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::filesystem::create_directories(path.parent_path());
    support::LineWriter writer(path);
    for (const std::string& line : lines)
        writer.writeLine(line);
    writer.close();
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    // The file holds size bytes of 'x', so it is not a valid picture of any format.
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code overload, a missing folder gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // Names are sorted so tests can compare them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

PictorTest::PictorTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pictor-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place and creates a folder with a unique name.
    root_ = ::mkdtemp(pattern.data());
    host_.setEcho(false);
    previousHost_ = ui::setHost(&host_);
}

PictorTest::~PictorTest() {
    // The window is destroyed first, while the test host is still installed.
    form_.reset();
    ui::setHost(previousHost_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

FrmConvert& PictorTest::OpenWindow(std::string argumentText) {
    // Assigning form_ destroys any window opened earlier; the end callback only counts calls.
    form_ = std::make_unique<FrmConvert>(ProgramFolder(root_), std::move(argumentText),
                                         [this] { ++endCalls_; });
    // Before any transfer could read it: the window's default address is a real store's.
    form_->TxtIP.setText("127.0.0.1");
    form_->load();
    return *form_;
}

}  // namespace pictor::test
