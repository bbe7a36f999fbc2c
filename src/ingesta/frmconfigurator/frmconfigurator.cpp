/*
 * Builds the layout editor form. It places the controls, binds each control's event to its handler
 * and, on load, fills the list columns and the code combo in the current language, with the
 * editing controls disabled until a layout is loaded. The list mirrors entradas_ row for row,
 * because llenarLista rebuilds it whole after every change, and deletion relies on that to map the
 * selected row back to its entry. Refused input goes through avisar and file errors through
 * avisarError, which falls back to the log.
 */
#include "ingesta/frmconfigurator/frmconfigurator.h"

#include <cstddef>
#include <initializer_list>

#include "ingesta/control/configurador.h"
#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmconfigurator/entradas.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ui/host.h"

namespace ingesta {

frmconfigurator::frmconfigurator() : Form("frmconfigurator", "Ficheros de Configuración") {
    colocarControles();
    txtdescripcion.setToolTip("Inserte aquí una descripción del contenido del campo");
    txtinicio.setToolTip("Posición inicial, contando desde 1");
    txtfin.setToolTip("Posición final, contando desde 1");
    // Each lambda captures the raw this, so it is valid only while this form object exists.
    onLoad = [this] { Form_Load(); };
    cmdeditar.onClick = [this] { cmdeditar_Click(); };
    cmbtipo.onClick = [this] { cmbtipo_Click(); };
    cmdnuevo.onClick = [this] { cmdnuevo_Click(); };
    cmdborrar.onClick = [this] { cmdborrar_Click(); };
    Lista.onClick = [this] { Lista_Click(); };
    cmdaceptar.onClick = [this] { cmdaceptar_Click(); };
    cmdcancelar.onClick = [this] { cmdcancelar_Click(); };
}

void frmconfigurator::colocarControles() {
    move(120, 80, 680, 470);
    Label1.move(12, 16, 150, 20);
    txtfichero.move(165, 11, 330, 25);
    cmdeditar.move(505, 9, 163, 29);
    Label6.move(12, 46, 600, 20);
    Image1.move(620, 44, 48, 48);
    Label2.move(12, 76, 120, 20);
    Label4.move(452, 76, 60, 20);
    Label3.move(520, 76, 60, 20);
    cmbtipo.move(12, 98, 110, 25);
    txtdescripcion.move(130, 98, 314, 25);
    txtinicio.move(452, 98, 60, 25);
    txtfin.move(520, 98, 60, 25);
    cmdnuevo.move(588, 96, 80, 29);
    Lista.move(12, 134, 566, 250);
    cmdborrar.move(588, 134, 80, 29);
    ChkBalenv.move(12, 394, 450, 22);
    cmdaceptar.move(462, 428, 100, 29);
    cmdcancelar.move(568, 428, 100, 29);
}

void frmconfigurator::Form_Load() {
    // Clearing both means a reloaded form carries no entries or layout path over from an earlier
    // edit.
    entradas_.clear();
    rutaFormato_.clear();
    ponerTextos();
    Lista.clearColumns();
    Lista.addColumn(Res(916), 90);
    Lista.addColumn(Res(48), 300);
    Lista.addColumn(Res(780), 80);
    Lista.addColumn(Res(781), 80);
    // codigos_ and the combo items are filled in the same order, so cmbtipo_Click can index
    // codigos_ by the combo's listIndex.
    codigos_ = ListaCodigos();
    for (const CodigoConfigurador& c : codigos_)
        cmbtipo.addItem(c.codigo);
    habilitarEdicion(false);
}

void frmconfigurator::ponerTextos() {
    const bool espanol = varPublics().Idioma == 0;
    Label1.setCaption(Res(552));
    // Label2 and Label6 keep their Spanish design-time text, so outside Spanish one is blanked and
    // the other hidden rather than translated.
    if (!espanol) Label2.setCaption("");
    ChkBalenv.setCaption(Res(566));
    Label4.setCaption(Res(780));
    Label3.setCaption(Res(781));
    setCaption(Res(258));
    if (!espanol) Label6.setVisible(false);
    cmdeditar.setCaption(Res(774));
    cmdnuevo.setCaption(Res(550));
    cmdborrar.setCaption(Res(38));
    cmdaceptar.setCaption(Res(287));
    cmdcancelar.setCaption(Res(288));
}

// Loaded, only the name, the edit button and cancel are usable; editing, everything but the
// name and the edit button, so that a form edits one layout only.
void frmconfigurator::habilitarEdicion(bool on) {
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&ChkBalenv, &cmdaceptar, &txtinicio, &txtfin, &cmbtipo,
                                             &cmdnuevo, &cmdborrar, &txtdescripcion}) {
        c->setEnabled(on);
    }
    txtfichero.setEnabled(!on);
    cmdeditar.setEnabled(!on);
}

void frmconfigurator::cmbtipo_Click() {
    const int i = cmbtipo.listIndex();
    // listIndex is negative when nothing is selected; the description box is then left as it is.
    if (i >= 0) txtdescripcion.setText(codigos_[static_cast<std::size_t>(i)].descripcion);
}

void frmconfigurator::Lista_Click() {
    // Any click on the list enables deletion; cmdborrar_Click still checks that a row is actually
    // selected.
    cmdborrar.setEnabled(true);
}

void frmconfigurator::llenarLista() {
    // Every row is rebuilt from entradas_, with indexed codes shown as TXT(n) and the like.
    Lista.clearRows();
    for (const CampoFormato& campo : entradas_)
        Lista.addRow(FilaDeLista(campo));
}

void frmconfigurator::avisar(const std::string& texto) {
    // With MuestraMensajes off, a refused input is dropped without trace, unlike avisarError,
    // which writes to the log.
    if (varPublics().MuestraMensajes) ui::msgBox(texto, ui::mb::OkOnly, caption());
}

// Without message boxes the error still has to reach someone: the system log.
void frmconfigurator::avisarError(const std::string& texto) {
    if (varPublics().MuestraMensajes) {
        ui::msgBox(texto, ui::mb::OkOnly | ui::mb::Critical, caption());
    } else {
        EscribirLog(texto);
    }
}

void frmconfigurator::cmdborrar_Click() {
    // vivo is a strong reference held for the whole handler; lock() yields it only when a
    // shared_ptr owns the form.
    auto vivo = weak_from_this().lock();
    if (Lista.rowCount() == 0) return;
    // Without a selected row there is nothing the user pointed at: nothing is deleted.
    const int k = Lista.listIndex();
    if (k < 0) return;
    // k indexes entradas_ directly, because llenarLista keeps the rows in entry order.
    entradas_.erase(entradas_.begin() + k);
    llenarLista();
}

void frmconfigurator::cmdcancelar_Click() {
    auto vivo = weak_from_this().lock();
    // Nothing is written here, and Form_Load clears the entries on the next load.
    unload();
}

std::shared_ptr<ui::Form> CrearFrmConfigurator() {
    // make_shared is required, because the handlers' weak_from_this().lock() finds the form only
    // when a shared_ptr owns it.
    return std::make_shared<frmconfigurator>();
}

}  // namespace ingesta
