/*
 * Holds the per-thread table the form uses to call the importers. tablaInicial binds each entry to
 * its real entry point, and restablecerImportadores rebuilds the table, discarding any entry a
 * test replaced. Because the table is thread_local, each thread starts with its own copy, and a
 * replacement made on one thread is not seen on another.
 */
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

namespace {

Importadores tablaInicial() {
    Importadores t;
    t.ImportarArticulos = [](const std::string& f) { ingesta::ImportarArticulos(f); };
    t.CmdTramos_Click = [](frmimportar& f) { ingesta::CmdTramos_Click(f); };
    t.CmdFichas_Click = [](frmimportar& f) { ingesta::CmdFichas_Click(f); };
    t.CmdClientes_Click = [](frmimportar& f) { ingesta::CmdClientes_Click(f); };
    t.CmdTaras_Click = [](frmimportar& f) { ingesta::CmdTaras_Click(f); };
    t.CmdFamilias_Click = [](frmimportar& f) { ingesta::CmdFamilias_Click(f); };
    t.CmdVend_Click = [](frmimportar& f) { ingesta::CmdVend_Click(f); };
    t.adaptaGigante = [](frmimportar& f, const std::string& p) { ingesta::adaptaGigante(f, p); };
    return t;
}

thread_local Importadores tabla = tablaInicial();

}  // namespace

Importadores& importadores() {
    return tabla;
}

void restablecerImportadores() {
    tabla = tablaInicial();
}

}  // namespace ingesta
