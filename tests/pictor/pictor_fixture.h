#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "pictor/frm_convert.h"
#include "pictor/program_folder.h"
#include "ui/headless_host.h"

namespace pictor::test {

// Draws a width x height picture with a colour gradient (and, at 32 bits, an alpha gradient) and
// saves it in FreeImage format `format`, creating the folders on the way.
void DrawPicture(const std::filesystem::path& path, int format, int width, int height,
                 int bpp = 24);

struct PictureInfo {
    int width = 0;
    int height = 0;
    int bpp = 0;
};
// Width, height and depth of the PNG file `path`; all 0 when it cannot be read as PNG.
PictureInfo ReadPng(const std::filesystem::path& path);

// Writes `lines` to `path` in the installation code page, each ended by CR LF.
void WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The bytes of `path`.
std::string ReadBytes(const std::filesystem::path& path);
// Writes `size` bytes to `path`, creating the folders on the way.
void WriteBytes(const std::filesystem::path& path, std::size_t size);

// Names of the regular files directly in `folder`, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

// A fresh, empty program folder under the system's temporary folder, removed afterwards, and a
// headless host that answers message boxes from a queue. The window's default address is
// replaced by a loopback one before anything could use it.
class PictorTest : public ::testing::Test {
  protected:
    PictorTest();
    ~PictorTest() override;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path at(std::string_view relative) const { return root_ / relative; }

    // A converter window on the program folder, loaded (Form_Load has run). `argumentText`
    // non-empty makes it an unattended job, which runs when show() is called.
    FrmConvert& OpenWindow(std::string argumentText = {});

    ui::HeadlessHost host_;
    std::unique_ptr<FrmConvert> form_;
    int endCalls_ = 0;

  private:
    std::filesystem::path root_;
    ui::Host* previousHost_ = nullptr;
};

}  // namespace pictor::test
