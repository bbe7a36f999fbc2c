// The fichas.dat import: the bytes are the file, imported by the form's button procedure into a
// management database.
#include "ingesta/frmimportar/importers.h"
#include "master_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::importMasterFile("fichas.dat", ingesta::CmdFichas_Click, data, size);
    return 0;
}
