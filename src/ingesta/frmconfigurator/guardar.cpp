#include <fmt/format.h>
#include <exception>

#include "ingesta/control/errores.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmconfigurator/frmconfigurator.h"

namespace ingesta {

namespace {

std::string noSePuedeGuardar(const std::filesystem::path& ruta, const ErrorAtrapado& error) {
    if (varPublics().Idioma == 0) {
        return fmt::format(
            "No se puede guardar el fichero {}: {} ({}). Corrija la causa y "
            "pulse 'Aceptar' de nuevo.",
            ruta.string(), error.descripcion, error.numero);
    }
    return fmt::format(
        "The file {} cannot be saved: {} ({}). Correct the cause and accept "
        "again.",
        ruta.string(), error.descripcion, error.numero);
}

}  // namespace

// The layout goes back to the file it was read from, so that no second file of another letter
// case is left beside it for the import to find. A failed write keeps the form and its entries:
// the user's work is not lost to a missing folder or a read-only file.
void frmconfigurator::cmdaceptar_Click() {
    auto vivo = weak_from_this().lock();
    if (rutaFormato_.empty()) rutaFormato_ = RutaFormato(varPublics().PathNTQ, txtfichero.text());
    FormatoFichero formato;
    formato.ambosSistemas = ChkBalenv.checked();
    formato.campos = entradas_;
    try {
        EscribirFormato(rutaFormato_, formato);
    } catch (const std::exception& e) {
        avisarError(noSePuedeGuardar(rutaFormato_, Atrapar(e)));
        return;
    }
    unload();
}

}  // namespace ingesta
