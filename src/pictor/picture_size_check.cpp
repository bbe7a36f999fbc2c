#include "pictor/picture_size_check.h"

#include <FreeImage.h>

#include <fstream>
#include <optional>
#include <string_view>

#include "pictor/free_image.h"

namespace pictor {

namespace {

struct Extent {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bitsPerPixel = 0;
    std::uint64_t bytes() const { return width * height * bitsPerPixel / 8; }
};

std::optional<Extent> FreeImageExtent(FREE_IMAGE_FORMAT format, const std::string& path) {
    Bitmap header(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
    if (!header) return std::nullopt;
    return Extent{FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()),
                  FreeImage_GetBPP(header.get())};
}

// The library cannot read a GIF header alone. Its logical screen and its first image (the one
// loaded) each give a size, two bytes each, low byte first; pixels are 8-bit.
class GifReader {
  public:
    explicit GifReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {}

    std::optional<Extent> extent() {
        std::string signature(3, '\0');
        in_.read(signature.data(), 3);
        if (signature != "GIF") return std::nullopt;
        in_.ignore(3);
        Extent screen{word(), word(), 8};
        const int flags = byte();
        in_.ignore(2);
        if (flags & 0x80) in_.ignore(3 << ((flags & 7) + 1));  // global colour table
        while (in_) {
            const int block = byte();
            if (block == 0x2C) {  // image descriptor
                in_.ignore(4);
                Extent image{word(), word(), 8};
                if (!in_) break;
                return image.bytes() > screen.bytes() ? image : screen;
            }
            if (block != 0x21) break;  // trailer or damage: no image follows
            in_.ignore(1);             // extension label
            skipSubBlocks();
        }
        return screen;
    }

  private:
    int byte() { return in_.get(); }
    std::uint64_t word() {
        const int low = byte();
        const int high = byte();
        return in_ ? std::uint64_t(low) | std::uint64_t(high) << 8 : 0;
    }
    void skipSubBlocks() {
        for (int size = byte(); in_ && size > 0; size = byte())
            in_.ignore(size);
    }

    std::ifstream in_;
};

// True when every chunk of the PNG file fits in the file. A chunk's length is four bytes, high
// byte first; the PNG library allocates a chunk's length before it finds the file too short, so
// a damaged length costs gigabytes for a file of a few hundred bytes.
bool PngChunksFit(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in.ignore(8)) return true;  // no signature: the full load refuses it
    std::uint64_t at = 8;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        const std::uint64_t length = std::uint64_t(head[0]) << 24 | std::uint64_t(head[1]) << 16 |
                                     std::uint64_t(head[2]) << 8 | head[3];
        at += 8;
        if (length + 4 > size - at) return false;  // the data and its checksum
        if (std::string_view(reinterpret_cast<char*>(head + 4), 4) == "IEND") break;
        at += length + 4;
        in.seekg(static_cast<std::streamoff>(at));
    }
    return true;
}

}  // namespace

bool PlausiblePictureSize(int format, const std::filesystem::path& path) {
    const auto fif = static_cast<FREE_IMAGE_FORMAT>(format);
    std::optional<Extent> extent;
    if (fif == FIF_GIF) {
        extent = GifReader(path).extent();
    } else if (FreeImage_FIFSupportsNoPixels(fif)) {
        extent = FreeImageExtent(fif, path.string());
    }
    if (fif == FIF_PNG && !PngChunksFit(path)) return false;
    const std::uint64_t most = fif == FIF_ICO ? kMaxIconPixelBytes : kMaxPixelBytes;
    return !extent || extent->bytes() <= most;
}

}  // namespace pictor
