// Placeholder until the vendor import (venpos.dat) joins the build: the dispatcher and the control
// already call this entry point, and the importer replaces this file.
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

void CmdVend_Click(frmimportar& /*form*/) {
    AvisarImportadorNoDisponible("vendor import (venpos.dat)");
}

}  // namespace ingesta
