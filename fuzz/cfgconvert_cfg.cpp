// pictor's \cfgconvert.cfg: the bytes are the file of picture sizes.
#include <cstdlib>

#include "pictor/size_table.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader takes a path, so the bytes go to a scratch file first.
    const auto file = fuzz::writeScratch("cfgconvert.cfg", data, size);
    pictor::SizeTable sizes;
    sizes.readCfgConvert(file);
    // Every category from kCatPubli through kCatResults is tried with both values of the flag;
    // only those with a size read from the file build a caption.
    for (int category = pictor::kCatPubli; category <= pictor::kCatResults; ++category) {
        for (bool second : {false, true}) {
            if (auto wanted = sizes.forCategory(category, second))
                (void)pictor::CaptionWithSize("Publicidad", *wanted);
        }
    }
    return 0;
}
