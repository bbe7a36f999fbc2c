// Placeholder until the price-range import (tramos.dat) joins the build: the dispatcher and the
// control already call this entry point, and the importer replaces this file.
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

void CmdTramos_Click(frmimportar& /*form*/) {
    AvisarImportadorNoDisponible("price-range import (tramos.dat)");
}

}  // namespace ingesta
