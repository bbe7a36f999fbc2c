#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

struct FIBITMAP;

namespace pictor {

// FreeImage format codes of the pictures the converter reads and writes.
inline constexpr int kFormatBmp = 0;
inline constexpr int kFormatIco = 1;
inline constexpr int kFormatJpeg = 2;
inline constexpr int kFormatPng = 13;
inline constexpr int kFormatTiff = 18;
inline constexpr int kFormatGif = 25;

// A FreeImage bitmap, unloaded when the owner lets go of it.
struct BitmapUnloader {
    void operator()(FIBITMAP* bitmap) const noexcept;
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapUnloader>;

// The format of a listed picture by the last three characters of its name, in lower case:
// "jpg" and "peg" JPEG, "bmp", "gif", "tif", "ico", "png"; nothing for any other ending.
std::optional<int> FormatCode(std::string_view path);

// FreeImage_Load; an empty bitmap when the file cannot be read.
Bitmap LoadImage(int format, const std::filesystem::path& path, int flags = 0);

// FreeImage_Rescale with the bicubic filter, stretched to exactly width x height; an empty
// bitmap when the library cannot scale it (a size of 0 or less, an unsupported type).
Bitmap RescaleImage(FIBITMAP* bitmap, int width, int height);

// The bitmap itself when a JPEG file can hold it as it is (8-bit grey or 24-bit colour), else
// a 24-bit copy: JPEG has no alpha channel and no palette, and FreeImage refuses to write them.
Bitmap ForJpeg(Bitmap bitmap);

// FreeImage_Save; true exactly when the library reports success.
bool SaveImage(int format, FIBITMAP* bitmap, const std::filesystem::path& path, int flags);

}  // namespace pictor
