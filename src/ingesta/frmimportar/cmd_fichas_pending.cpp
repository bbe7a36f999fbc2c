// Placeholder until the cattle records import (fichas.dat) joins the build: the dispatcher and the
// control already call this entry point, and the importer replaces this file.
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

void CmdFichas_Click(frmimportar& /*form*/) {
    AvisarImportadorNoDisponible("cattle records import (fichas.dat)");
}

}  // namespace ingesta
