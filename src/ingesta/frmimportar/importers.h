#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ingesta {

class frmimportar;

// The importers that the import form runs. Each is one entry point in a file of its own, so
// that an importer replaces its file without touching the dispatcher. An importer reports
// through the import status (Exito), the progress text and the system log; it traps its own
// errors.

// The article import of the importararticulos module: imports `fichero` (a bare name, read
// from PathFile; the layout is PathNTQ/etc/<Fichero>.fia).
void ImportarArticulos(const std::string& fichero);

// The master-data importers, procedures of the import form: each reads its fixed file from
// PathFile.
void CmdTramos_Click(frmimportar& form);    // tramos.dat, price ranges
void CmdFichas_Click(frmimportar& form);    // fichas.dat, cattle traceability records
void CmdClientes_Click(frmimportar& form);  // clientes.dat
void CmdTaras_Click(frmimportar& form);     // taras.dat
void CmdFamilias_Click(frmimportar& form);  // fampos.dat
void CmdVend_Click(frmimportar& form);      // venpos.dat

// The host article pre-pass: converts the export at `path` into the control folder's fart.dat,
// in the mode form.modoGigante.
void adaptaGigante(frmimportar& form, const std::string& path);

// The table the form and the control call the importers through. It starts with the entry
// points above; a test may replace an entry to see what the dispatcher asked for, and put the
// table back with restablecerImportadores().
struct Importadores {
    std::function<void(const std::string&)> ImportarArticulos;
    std::function<void(frmimportar&)> CmdTramos_Click;
    std::function<void(frmimportar&)> CmdFichas_Click;
    std::function<void(frmimportar&)> CmdClientes_Click;
    std::function<void(frmimportar&)> CmdTaras_Click;
    std::function<void(frmimportar&)> CmdFamilias_Click;
    std::function<void(frmimportar&)> CmdVend_Click;
    std::function<void(frmimportar&, const std::string&)> adaptaGigante;
};

// The calling thread's table.
Importadores& importadores();
void restablecerImportadores();

}  // namespace ingesta
