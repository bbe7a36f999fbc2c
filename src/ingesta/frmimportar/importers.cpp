#include "ingesta/frmimportar/importers.h"

#include <fmt/format.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/escribir_log.h"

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
thread_local std::string noDisponible;

}  // namespace

Importadores& importadores() {
    return tabla;
}

void restablecerImportadores() {
    tabla = tablaInicial();
}

void AvisarNoDisponible(std::string_view que) {
    const bool espanol = varPublics().Idioma == 0;
    EscribirLog(espanol ? fmt::format("{}: no disponible en esta versión", que)
                        : fmt::format("{}: not available in this version", que));
    noDisponible = que;
}

void AvisarImportadorNoDisponible(std::string_view que) {
    AvisarNoDisponible(que);
    varPublics().Exito = kExitoErrorEjecucion;
}

const std::string& UltimoNoDisponible() {
    return noDisponible;
}

void OlvidarNoDisponible() {
    noDisponible.clear();
}

}  // namespace ingesta
