// Placeholder until the tare import (taras.dat) joins the build: the dispatcher and the control
// already call this entry point, and the importer replaces this file.
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

void CmdTaras_Click(frmimportar& /*form*/) {
    AvisarImportadorNoDisponible("tare import (taras.dat)");
}

}  // namespace ingesta
