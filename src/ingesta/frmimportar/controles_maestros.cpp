/*
 * Keeps the form and the import status consistent for every master-data import. EmpezarImportacion
 * sets the in-progress status, disables the controls and shows the wait text. MostrarLinea then
 * updates the bar, the shared Porcentaje text and the label once per line. Each import ends
 * through TerminarImportacion or TerminarConError. Both of these re-enable the same set of
 * controls through habilitar.
 */
#include "ingesta/frmimportar/controles_maestros.h"

#include <fmt/format.h>

#include "ingesta/control/errores.h"
#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ui/host.h"

namespace ingesta {

namespace {

// A single switch serves both directions, so enabling and disabling always cover the same
// controls. Command1 is indexed 0 to 7, so the form must have at least eight of them.
void habilitar(frmimportar& form, bool activo) {
    form.txtfichero.setEnabled(activo);
    form.cmdimportar.setEnabled(activo);
    for (int i = 0; i < 8; ++i)
        form.Command1[i].setEnabled(activo);
    form.CmdFichas.setEnabled(activo);
    form.CmdClientes.setEnabled(activo);
    form.CmdTaras.setEnabled(activo);
    form.CmdFamilias.setEnabled(activo);
    form.CmdVend.setEnabled(activo);
}

}  // namespace

void DeshabilitarControles(frmimportar& form) {
    habilitar(form, false);
}

void HabilitarControles(frmimportar& form) {
    habilitar(form, true);
}

void EmpezarImportacion(frmimportar& form, std::string_view espanol) {
    VarPublics& vp = varPublics();
    vp.Exito = kExitoEnCurso;
    DeshabilitarControles(form);
    form.LblAyuda.setCaption(vp.Idioma != 0 ? Res(152) : std::string(espanol));
}

void MostrarLinea(frmimportar& form, std::size_t numero, double porcentaje) {
    form.BarraProgreso.setValue(porcentaje);
    const std::string texto = fmt::format("Linea : {}", numero);
    varPublics().Porcentaje = texto;
    form.LblProgreso.setCaption(texto);
    // The yield lets the form repaint the bar and label between lines of the import loop.
    ui::yield();
}

double Porcentaje(std::size_t i, double divisor) {
    if (divisor <= 0) return 100;
    return static_cast<double>(i) * 100.0 / divisor;
}

void TerminarConError(frmimportar& form, const std::exception& e, std::size_t linea,
                      const AvisoFallo& aviso) {
    VarPublics& vp = varPublics();
    const ErrorAtrapado error = Atrapar(e);
    std::string texto = fmt::format("Error:{} --> {}", error.numero, error.descripcion);
    // A linea of 0 means no line was read, so no line suffix is added.
    if (linea != 0) texto += fmt::format(" (línea {})", linea);
    EscribirLog(texto);
    vp.Exito = kExitoErrorEjecucion;
    // In background mode no box is shown, so an unattended import never waits for a user.
    if (vp.MuestraMensajes && !vp.ModoBackground) {
        ui::msgBox(vp.Idioma != 0 ? aviso.ingles : aviso.espanol);
    }
    HabilitarControles(form);
}

void TerminarImportacion(frmimportar& form, std::int16_t exito) {
    varPublics().Exito = exito;
    HabilitarControles(form);
}

}  // namespace ingesta
