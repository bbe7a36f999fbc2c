// pictor's store list: the bytes are the ser.cfg of store 1.
#include <cstdlib>

#include "pictor/store_list.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto root = fuzz::scratchFolder() / "tiendas";
    fuzz::writeScratch("tiendas/t01/ser.cfg", data, size);
    for (const pictor::Store& store : pictor::ReadStoreList(pictor::ProgramFolder(root))) {
        if (store.number != 1) std::abort();
        (void)pictor::AddressOfEntry(store.entry());
    }
    return 0;
}
