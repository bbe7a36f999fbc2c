// pictor's \convert.cfg: the bytes are the file. The window saves what it loaded, so what is
// read must come back unchanged once written.
#include <cstdlib>

#include "pictor/convert_cfg.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::writeScratch("convert.cfg", data, size);
    const pictor::TransferSettings read = pictor::ReadConvertCfg(file, {});
    if (read.solo > 1 || read.borrado > 1 || read.noLocal > 1) std::abort();
    const auto saved = fuzz::scratchFolder() / "convert-saved.cfg";
    pictor::WriteConvertCfg(saved, read);
    if (!(pictor::ReadConvertCfg(saved, {}) == read)) std::abort();
    return 0;
}
