// The picture loading path of a processing run: the bytes are a picture file, the first byte
// choosing which of the listed endings it carries. The run converts it to a small result, as
// a run does with the pictures users drop into the folders.
#include <array>
#include <string>

#include "pictor/conversion_run.h"
#include "scratch.h"

namespace {

class QuietHost final : public pictor::ConversionHost {
  public:
    void Pause() override {}
    void SelectEntry(std::size_t) override {}
    void PictureConverted(std::size_t) override {}
    void PictureSkipped(std::size_t) override {}
    bool StopRequested() override { return false; }
};

}  // namespace

// FreeImage asks malloc for whatever size a picture's header claims. The real allocator refuses
// an impossible size with a null pointer, which the library handles by failing the load; the
// sanitizer's allocator must do the same instead of stopping the process. (Our own `new` still
// stops it: the sanitizer reports a failed throwing allocation either way.)
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<const char*, 6> kEndings = {"jpg", "bmp", "gif", "tif", "ico", "png"};
    if (size == 0) return 0;
    const std::string name = std::string("foto.") + kEndings[data[0] % kEndings.size()];
    const auto picture = fuzz::writeScratch("publi/" + name, data + 1, size - 1);
    pictor::ConversionJob job;
    job.resultsFolder = fuzz::scratchFolder() / "resul";
    job.size = {24, 16};
    std::filesystem::create_directories(job.resultsFolder);
    QuietHost host;
    pictor::RunConversion(job, {picture.string()}, host);
    return 0;
}
