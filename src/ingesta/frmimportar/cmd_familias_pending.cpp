// Placeholder until the family import (fampos.dat) joins the build: the dispatcher and the control
// already call this entry point, and the importer replaces this file.
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

void CmdFamilias_Click(frmimportar& /*form*/) {
    AvisarImportadorNoDisponible("family import (fampos.dat)");
}

}  // namespace ingesta
