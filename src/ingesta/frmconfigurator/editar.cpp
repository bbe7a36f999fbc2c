#include <fmt/format.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmconfigurator/frmconfigurator.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {

namespace {

// Errors that mean the layout is not there (or not a file one can open): a new layout.
bool sinFormato(int numero) {
    return numero == support::kErrFileNotFound || numero == support::kErrPathFileAccess;
}

std::string noSePuedeLeer(const std::filesystem::path& ruta, const std::string& descripcion) {
    if (varPublics().Idioma == 0) {
        return fmt::format(
            "No se puede leer el fichero {}: {}. Al aceptar, se sustituirá por el formato que "
            "edite ahora.",
            ruta.string(), descripcion);
    }
    return fmt::format(
        "The file {} cannot be read: {}. Accepting replaces it with the layout edited now.",
        ruta.string(), descripcion);
}

}  // namespace

void frmconfigurator::cmdeditar_Click() {
    auto vivo = weak_from_this().lock();
    // Without a name there is no layout to edit (it would be etc/.fia).
    if (support::trim(txtfichero.text()).empty()) return;
    habilitarEdicion(true);
    Label6.setCaption("Edite el contenido del fichero, y pulse 'Aceptar' para guardar");

    entradas_.clear();
    // The file the import would read, whatever the letter case of its extension; <name>.fia
    // when there is none.
    rutaFormato_ = RutaFormato(varPublics().PathNTQ, txtfichero.text());
    FormatoFichero formato;
    try {
        formato = LeerFormato(rutaFormato_);
    } catch (const support::RuntimeError& e) {
        if (!sinFormato(e.number())) avisarError(noSePuedeLeer(rutaFormato_, e.description()));
        return;
    }
    if (formato.ambosSistemas) ChkBalenv.setValue(ui::CheckBox::Checked);
    entradas_ = std::move(formato.campos);

    llenarLista();
    if (Lista.rowCount() > 0) {
        Lista.setListIndex(Lista.rowCount() - 1);
        Lista.ensureVisible(Lista.rowCount() - 1);
    }
}

}  // namespace ingesta
