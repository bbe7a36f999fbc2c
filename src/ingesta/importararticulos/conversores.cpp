/*
 * Runs the external converters of an import and waits for each to end. EjecutarConversores checks
 * the control folder and PathFile for each program in a fixed order and starts each one found
 * through arrancar. EjecutarConversor polls the process and turns the progress label's spinner as
 * its Espera asks. mostrarEspera runs before each wait, so girar finds a caption it knows.
 */
#include "ingesta/importararticulos/conversores.h"

#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "support/files.h"
#include "support/process.h"
#include "support/runtime_error.h"
#include "support/sleep.h"
#include "support/text.h"
#include "ui/host.h"

namespace ingesta {

namespace {

namespace fs = std::filesystem;

// The name is matched in any letter case, so "datisa.EXE" finds datisa.exe. A missing program
// throws error 53, naming the path as asked for.
support::Process arrancar(const fs::path& carpeta, std::string_view nombre) {
    const auto programa = support::findNoCase(carpeta, nombre);
    if (!programa) {
        throw support::RuntimeError(support::kErrFileNotFound,
                                    "File not found: " + (carpeta / nombre).string());
    }
    return support::Process::start(*programa, {}, support::Window::Hidden);
}

void girar(ui::Label& etiqueta) {
    const std::string& c = etiqueta.caption();
    if (c == "|") {
        etiqueta.setCaption("/");
    } else if (c == "/") {
        etiqueta.setCaption("-");
    } else if (c == "-") {
        etiqueta.setCaption("\\");
    } else if (c == "\\") {
        etiqueta.setCaption("|");
    }
}

void mostrarEspera(ui::Label& etiqueta) {
    etiqueta.setVisible(true);
    etiqueta.setCaption("|");
}

}  // namespace

void EjecutarConversor(const fs::path& carpeta, std::string_view nombre, Espera espera,
                       ui::Label& etiqueta) {
    support::Process proceso = arrancar(carpeta, nombre);
    // Ends only when the process leaves the still-active state; its exit code is not looked at.
    while (proceso.poll() == support::kStillActive) {
        // With A, the loop neither turns the label nor yields to the interface.
        if (espera == Espera::A) continue;
        girar(etiqueta);
        if (espera == Espera::C) {
            ui::yield();
            support::sleepMilliseconds(1);
            support::sleepMilliseconds(1);
        }
    }
}

// The order is fixed: transpluasc, panxtra, datisa, then xmsb200. A converter that throws keeps
// the ones after it from running.
void EjecutarConversores(const std::string& nombreDado, frmimportar& form) {
    VarPublics& vp = varPublics();
    const fs::path control = CarpetaControl();
    if (support::toLower(vp.Fichero).find("balusera.dat") != std::string::npos &&
        ExisteEnCarpetaControl("plu.asc") && ExisteEnCarpetaControl("transpluasc.exe")) {
        mostrarEspera(form.LblProgreso);
        EjecutarConversor(control, "transpluasc.exe", Espera::A, form.LblProgreso);
    }
    if (ExisteEnCarpetaControl("panxtra.exe")) {
        mostrarEspera(form.LblProgreso);
        EjecutarConversor(control, "panxtra.exe", Espera::B, form.LblProgreso);
    }
    if (ExisteEnCarpetaControl("datisa.exe")) {
        mostrarEspera(form.LblProgreso);
        EjecutarConversor(control, "datisa.EXE", Espera::C, form.LblProgreso);
    }
    if (Existe(vp.PathFile, "xmsb200.exe")) {
        if (vp.ActivarLog) EscribirLog("xmsb200.exe found. Executing");
        // A file of that name left from before is removed before xmsb200 runs.
        if (Existe(vp.PathFile, nombreDado)) fs::remove(Ruta(vp.PathFile, nombreDado));
        // Taken absolute before the folder changes, or a relative PathFile would be looked up
        // again from inside itself.
        const fs::path carpeta = fs::absolute(Ruta(vp.PathFile, ""));
        // The current directory stays at PathFile after this function returns.
        fs::current_path(carpeta);
        mostrarEspera(form.LblProgreso);
        EjecutarConversor(carpeta, "xmsb200.EXE", Espera::C, form.LblProgreso);
        if (vp.ActivarLog) EscribirLog("XMSB200.EXE finished");
    }
}

// Returns at once when crfpvp.exe is absent from the control folder.
void EjecutarCrfpvp() {
    if (!ExisteEnCarpetaControl("crfpvp.exe")) return;
    support::Process proceso = arrancar(CarpetaControl(), "crfpvp.exe");
    while (proceso.poll() == support::kStillActive) {
        ui::yield();
        support::sleepMilliseconds(1);
    }
}

}  // namespace ingesta
