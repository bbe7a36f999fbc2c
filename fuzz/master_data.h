#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ingesta/frmimportar/frmimportar.h"

// The master-data files are read by importers that write as they read, so their targets run
// the real import: an installation in the scratch folder with a management database (two live
// sections), the fuzzer's bytes as the data file, and the form's button procedure.
namespace fuzz {

using Importer = void (*)(ingesta::frmimportar&);

// Writes `data` as PathFile/`file` and runs `importer` on the import form. The importers trap
// their own errors; anything that escapes one ends the process, as a crash.
void importMasterFile(std::string_view file, Importer importer, const std::uint8_t* data,
                      std::size_t size);

}  // namespace fuzz
