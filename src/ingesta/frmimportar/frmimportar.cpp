/*
 * Builds the import form, wires each event to its handler and runs the hidden-import wait. The
 * constructor places the controls and attaches the handlers. Form_Load fills the captions and the
 * layout buttons from PathNTQ/etc. When Fichero is set, it enables Timer1 and pumps events until
 * the timer handler has disabled it and run cmdimportar_Click. Each handler locks a shared_ptr to
 * the form while it runs, and the master-data handlers also hold an EnImportacion and call through
 * the thread's importer table, so an entry a test replaced is the one that runs.
 */
#include "ingesta/frmimportar/frmimportar.h"

#include <string>

#include "ingesta/control/en_importacion.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "support/runtime_error.h"
#include "support/sleep.h"
#include "support/text.h"
#include "ui/host.h"

namespace ingesta {

namespace {

// Size of the Command1 array; mostrarPlantillas empties and disables every button past the number
// of layout files found.
constexpr int kBotonesPlantilla = 8;

}  // namespace

frmimportar::frmimportar() : Form("frmimportar", "Importación") {
    colocarControles();
    onLoad = [this] { Form_Load(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
    cmdimportar.onClick = [this] { cmdimportar_Click(); };
    cmdcancelar.onClick = [this] { cmdcancelar_Click(); };
    Command1.onClick([this](int i) { Command1_Click(i); });
    CmdFichas.onClick = [this] { CmdFichas_Click(); };
    CmdClientes.onClick = [this] { CmdClientes_Click(); };
    CmdTaras.onClick = [this] { CmdTaras_Click(); };
    CmdFamilias.onClick = [this] { CmdFamilias_Click(); };
    CmdVend.onClick = [this] { CmdVend_Click(); };
}

void frmimportar::colocarControles() {
    move(100, 100, 600, 420);
    Label1.move(10, 12, 70, 20);
    txtfichero.move(80, 8, 310, 24);
    cmdimportar.move(400, 6, 90, 28);
    cmdcancelar.move(500, 6, 90, 28);
    for (int i = 0; i < kBotonesPlantilla; ++i) {
        // Two rows of four buttons. Index 5 falls in column 1, row 1, so x = 10 + 145 = 155 and y
        // = 44 + 32 = 76.
        Command1[i].move(10 + (i % 4) * 145, 44 + (i / 4) * 32, 140, 28);
    }
    // The five fixed master-data buttons share one row at y 112, spaced 117 pixels apart;
    // CmdTramos has no button on this form.
    ui::Button* fijos[] = {&CmdFichas, &CmdClientes, &CmdTaras, &CmdFamilias, &CmdVend};
    for (int k = 0; k < 5; ++k)
        fijos[k]->move(10 + k * 117, 112, 112, 28);
    LblAyuda.move(10, 148, 580, 36);
    Lista.move(10, 188, 580, 170);
    BarraProgreso.move(10, 368, 480, 22);
    LblProgreso.move(500, 368, 90, 22);
    // File1 is only used to list the *.fia files, so it sits under Lista and stays hidden.
    File1.move(10, 188, 200, 100);
    File1.setVisible(false);
}

void frmimportar::Form_Load() {
    // Holds a strong reference for the whole load, in case the control drops its instance during
    // the import; the reference is empty if the form is not owned by a shared_ptr.
    auto vivo = weak_from_this().lock();
    VarPublics& vp = varPublics();
    Lista.clear();
    // Idioma 0 keeps the Spanish captions given in the header; any other value switches to the
    // English text or string-table entries.
    if (vp.Idioma != 0) setCaption("Import");
    Label1.setCaption(Res(745));
    if (vp.Idioma != 0) LblAyuda.setCaption(Res(633));
    cmdimportar.setCaption("Import");
    cmdcancelar.setCaption(Res(288));
    mostrarPlantillas();

    txtfichero.setText(vp.Fichero);
    EscribirLog("Se espera Timer importación.:" + vp.Fichero);
    // An empty Fichero means an interactive load: the form returns and waits for the user.
    if (vp.Fichero.empty()) return;

    // Unattended import: the timer starts it once the load has settled, and the load returns
    // only when it has ended (the timer handler disables the timer first thing).
    Timer1.setEnabled(true);
    // Kept disabled so no import can be started by hand while the timer is pending.
    cmdimportar.setEnabled(false);
    while (Timer1.enabled()) {
        ui::yield();
        // The 1 ms sleep stops the loop from spinning at full speed between event pumps.
        support::sleepMilliseconds(1);
    }
}

// One button per layout file of PathNTQ/etc/, in the order of the file list.
void frmimportar::mostrarPlantillas() {
    const std::string carpeta = Ruta(varPublics().PathNTQ, "etc").string();
    File1.setIgnoreCase(true);
    File1.setPattern("*.fia");
    try {
        File1.setPath(carpeta);
    } catch (const support::RuntimeError& e) {
        // Without the folder there are no layouts to offer; the master-data buttons still work.
        if (e.number() != ui::kErrPathNotFound) throw;
        EscribirLog("Carpeta de formatos no encontrada: " + carpeta);
    }
    for (int i = 1; i <= kBotonesPlantilla; ++i) {
        ui::Button& boton = Command1[i - 1];
        // Button i (counted from 1) shows file i-1. With three files, buttons 4 to 8 get an empty
        // caption and are disabled.
        if (File1.listCount() < i) {
            boton.setCaption("");
            boton.setEnabled(false);
        } else {
            const std::string nombre = File1.list(i - 1);
            // The caption drops the last four characters, the extension: "CARNE.FIA" becomes
            // "CARNE". The pattern matches without regard to case, so ".FIA" is cut too.
            const std::size_t largo = support::charLength(nombre);
            boton.setCaption(std::string(support::left(nombre, largo - 4)));
            boton.setEnabled(true);
        }
    }
}

void frmimportar::Timer1_Timer() {
    auto vivo = weak_from_this().lock();
    // Disabled first so the handler runs only once; this is also the change that ends Form_Load's
    // wait loop.
    Timer1.setEnabled(false);
    // Lets pending UI events settle before the import starts.
    ui::yield();
    EscribirLog("Entrada Timer Importación...");
    cmdimportar_Click();
}

void frmimportar::Command1_Click(int index) {
    auto vivo = weak_from_this().lock();
    // The caption is the layout name without its extension, and cmdimportar_Click reads it back
    // from txtfichero.
    txtfichero.setText(Command1[index].caption());
    cmdimportar_Click();
}

void frmimportar::cmdcancelar_Click() {
    auto vivo = weak_from_this().lock();
    VarPublics& vp = varPublics();
    // The cancel flag and status are set before unload(), so any code that runs while the form
    // unloads already sees them.
    vp.Cancelar = true;
    vp.Exito = kExitoCanceladoUsuario;
    if (vp.ActivarLog) {
        EscribirLog(vp.Idioma != 0 ? "Import Cancelled by User"
                                   : "Importación interrumpida por Usuario");
    }
    unload();
}

void frmimportar::CmdFichas_Click() {
    auto vivo = weak_from_this().lock();
    // EnImportacion lasts for the whole importer call and is destroyed when the handler returns or
    // throws.
    EnImportacion enCurso;
    importadores().CmdFichas_Click(*this);
}

// No button on this form triggers this handler; it is reachable only through its public
// declaration.
void frmimportar::CmdTramos_Click() {
    auto vivo = weak_from_this().lock();
    EnImportacion enCurso;
    importadores().CmdTramos_Click(*this);
}

void frmimportar::CmdClientes_Click() {
    auto vivo = weak_from_this().lock();
    EnImportacion enCurso;
    importadores().CmdClientes_Click(*this);
}

void frmimportar::CmdTaras_Click() {
    auto vivo = weak_from_this().lock();
    EnImportacion enCurso;
    importadores().CmdTaras_Click(*this);
}

void frmimportar::CmdFamilias_Click() {
    auto vivo = weak_from_this().lock();
    EnImportacion enCurso;
    importadores().CmdFamilias_Click(*this);
}

void frmimportar::CmdVend_Click() {
    auto vivo = weak_from_this().lock();
    EnImportacion enCurso;
    importadores().CmdVend_Click(*this);
}

// Same pattern as the click handlers, but passes the host export path to the table entry.
void frmimportar::adaptaGigante(const std::string& path) {
    auto vivo = weak_from_this().lock();
    EnImportacion enCurso;
    importadores().adaptaGigante(*this, path);
}

}  // namespace ingesta
