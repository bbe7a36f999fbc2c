/*
 * Control methods that drive the import and layout-editor forms through the thread's shared
 * VarPublics. Each import entry point first sets Exito to kExitoEnCurso, then shows the import
 * form or loads it hidden, and some also fire one of its buttons. Exito is the polling point and
 * also unloads the form in background mode. UserControl_Terminate is the shared teardown, which
 * cancel, background import and the destructor all end with.
 */
#include <fmt/format.h>
#include <exception>

#include "ingesta/control/configurador.h"
#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/en_importacion.h"
#include "ingesta/control/errores.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "support/sleep.h"

namespace ingesta {

namespace {

constexpr int kPausaExitoMs = 200;

// Checked again on every configurar, importar and Importar_Background call, so a converter copied
// into the control folder after start-up is still found.
void recalcularConversor(VarPublics& vp) {
    vp.ConversorPresente = ExisteEnCarpetaControl("transpluasc.exe");
}

// Shown non-modal, so the call returns at once; the hidden load path runs Form_Load instead.
void mostrarOCargar(frmimportar& form) {
    if (varPublics().MostrarFormulario) {
        form.show(false);
    } else {
        form.load();
    }
}

// A paso of "Err. Cerrando Importar: " with error 91 logs "Err. Cerrando Importar: 91 Desc.:"
// followed by the description.
void logError(const char* paso, const std::exception& e) {
    const ErrorAtrapado error = Atrapar(e);
    EscribirLog(fmt::format("{}{} Desc.:{}", paso, error.numero, error.descripcion));
}

}  // namespace

std::int16_t ControlImportQV::Exito() {
    VarPublics& vp = varPublics();
    // Read before the pause, so outside background mode the caller gets the status as it stood 200
    // ms earlier.
    std::int16_t resultado = vp.Exito;
    support::sleepMilliseconds(kPausaExitoMs);
    if (vp.ModoBackground &&
        (vp.Exito != kExitoEnCurso || ExisteEnCarpetaControl("tiendamt.txt"))) {
        resultado = kExitoTerminado;
        try {
            // A failed unload is only logged; the caller still receives kExitoTerminado.
            if (auto form = vp.FrmImportar) form->unload();
        } catch (const std::exception&) {
            EscribirLog("error en descarga frmimportar...");
        }
    }
    return resultado;
}

void ControlImportQV::configurar() {
    VarPublics& vp = varPublics();
    recalcularConversor(vp);
    // Created on first use and reused afterwards; UserControl_Terminate drops it.
    if (!vp.FrmConfigurator) vp.FrmConfigurator = CrearFrmConfigurator();
    if (auto form = vp.FrmConfigurator) form->show(true);
}

void ControlImportQV::importar() {
    VarPublics& vp = varPublics();
    vp.Exito = kExitoEnCurso;
    // Emptied so the form asks the user for the file instead of reusing an earlier one.
    vp.Fichero.clear();
    recalcularConversor(vp);
    mostrarOCargar(*frmImportar());
}

void ControlImportQV::ImportarFichaVacuno() {
    varPublics().Exito = kExitoEnCurso;
    auto form = frmImportar();
    mostrarOCargar(*form);
    form->CmdFichas_Click();
}

void ControlImportQV::ImportarTramos() {
    varPublics().Exito = kExitoEnCurso;
    auto form = frmImportar();
    mostrarOCargar(*form);
    form->CmdTramos_Click();
}

// A running import reads the request at its next record and sets its own ending code. With
// none running (the hidden form still waiting for its timer, or the user not having started
// one) no importer would ever end the status 4 the import was started with; the cancel ends it.
void ControlImportQV::CancelarImportacion() {
    VarPublics& vp = varPublics();
    // Set before teardown so that an import running during this yield sees the request at its next
    // record.
    vp.Cancelar = true;
    UserControl_Terminate();
    if (!HayImportacionEnCurso() && vp.Exito == kExitoEnCurso) vp.Exito = kExitoCancelado;
}

void ControlImportQV::Importar_Background(const std::string& MiFichero) {
    VarPublics& vp = varPublics();
    // Never reset here; it stays on for the life of the thread's settings.
    vp.ModoBackground = true;
    vp.MostrarFormulario = false;
    vp.Exito = kExitoEnCurso;
    recalcularConversor(vp);
    vp.Fichero = MiFichero;
    EscribirLog("importar_background:" + vp.Fichero);
    auto form = frmImportar();
    form->load();  // runs the whole import: see Form_Load
    form->unload();
    UserControl_Terminate();
}

void ControlImportQV::UserControl_Terminate() {
    VarPublics& vp = varPublics();
    // Each form has its own try block, so a failing unload of one form still lets the other close
    // and the workspace close. On failure the pointer is not reset and the form stays held.
    try {
        if (vp.FrmConfigurator) vp.FrmConfigurator->unload();
        vp.FrmConfigurator.reset();
    } catch (const std::exception& e) {
        logError("Err. Cerrando Configurator: ", e);
    }
    try {
        if (vp.FrmImportar) vp.FrmImportar->unload();
        vp.FrmImportar.reset();
    } catch (const std::exception& e) {
        logError("Err. Cerrando Importar: ", e);
    }
    CerrarEspacioDeTrabajo();
}

}  // namespace ingesta
