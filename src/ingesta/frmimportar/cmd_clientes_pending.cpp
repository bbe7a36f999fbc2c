// Placeholder until the client import (clientes.dat) joins the build: the dispatcher and the
// control already call this entry point, and the importer replaces this file.
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

void CmdClientes_Click(frmimportar& /*form*/) {
    AvisarImportadorNoDisponible("client import (clientes.dat)");
}

}  // namespace ingesta
