#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "pictor/size_table.h"

struct FIBITMAP;
struct FIMEMORY;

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

// A FreeImage memory stream, closed when the owner lets go of it.
struct MemoryCloser {
    void operator()(FIMEMORY* stream) const noexcept;
};
using MemoryStream = std::unique_ptr<FIMEMORY, MemoryCloser>;

// The format of a listed picture by the last three characters of its name, in lower case:
// "jpg" and "peg" JPEG, "bmp", "gif", "tif", "ico", "png"; nothing for any other ending.
std::optional<int> FormatCode(std::string_view path);

// FreeImage_Load; an empty bitmap when the file cannot be read, or when its header claims more
// pixel memory than PlausiblePictureSize allows (picture_size_check.h). The codecs of the
// formats the converter lists keep their state per call and load on any number of threads at
// once; the other formats the library reads by content (camera raw, JPEG XR, ...) come from
// libraries that were not made for that, and load one at a time.
Bitmap LoadImage(int format, const std::filesystem::path& path, int flags = 0);

// The format of a file by its content (its signature), whatever its name says; nothing when the
// content tells no format the library knows. One file at a time, as the loads of the formats
// that are not listed.
std::optional<int> ContentFormat(const std::filesystem::path& path);

// Loads a listed picture by the format of its content, falling back to `extensionFormat` (the
// format its name gives) only when the content tells none: picture folders hold ".ico" files
// that are PNG data and ".png" files that are icons. With `reduceFor`, a JPEG much larger than
// that size is decoded at a fraction of its size (see reduced_jpeg.h). An empty bitmap when it
// cannot be read.
Bitmap LoadPicture(int extensionFormat, const std::filesystem::path& path,
                   std::optional<PictureSize> reduceFor = std::nullopt);

// The bitmap itself when it is a standard one (8 bits or less per channel), else an 8-bit-per-
// channel copy that the scaling and the JPEG and PNG writers all take: 16-bit grey (a common
// scanner output) and 16-bit colour keep their upper byte; float pictures, whose channels run
// from 0 to 1, are scaled to 0-255 and clamped; other single-channel types are stretched from
// their lowest to their highest value. An empty bitmap when the library cannot convert it.
Bitmap ToStandardBitmap(Bitmap bitmap);

// FreeImage_Rescale with the bicubic filter, stretched to exactly width x height; an empty
// bitmap when the library cannot scale it (a size of 0 or less, an unsupported type).
Bitmap RescaleImage(FIBITMAP* bitmap, int width, int height);

// The bitmap itself when a JPEG file can hold it as it is (8-bit grey or 24-bit colour), else
// a 24-bit copy: JPEG has no alpha channel and no palette, and FreeImage refuses to write them.
Bitmap ForJpeg(Bitmap bitmap);

// FreeImage_Save; true exactly when the library reports success.
bool SaveImage(int format, FIBITMAP* bitmap, const std::filesystem::path& path, int flags);

// FreeImage_SaveToMemory: a stream holding the bytes FreeImage_Save would write into a file;
// empty when the library fails.
MemoryStream SaveToMemory(int format, FIBITMAP* bitmap, int flags);

// FreeImage_LoadFromMemory from the start of `stream`; an empty bitmap when it cannot be read.
Bitmap LoadFromMemory(int format, FIMEMORY* stream, int flags);

// Writes the bytes of `stream` into the file `path`, replacing it; false when the file cannot
// be written whole (what was written of it stays).
bool WriteMemory(FIMEMORY* stream, const std::filesystem::path& path);

}  // namespace pictor
