/*
 * Decides which picture path a family or vendor row keeps, checking that the file exists either
 * from the root or from the current folder.
 */
#include "ingesta/frmimportar/regla_imagen.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "dbaccess/recordset.h"
#include "ingesta/control/rutas.h"

namespace ingesta {

namespace {

bool existeImagen(std::string_view ruta) {
    if (ruta.empty()) return false;
    // A rooted path is checked with an empty base.
    if (ruta.front() == '/' || ruta.front() == '\\') return Existe("", ruta);
    std::error_code ec;
    const std::filesystem::path aqui = std::filesystem::current_path(ec);
    // If the current folder cannot be read, the error_code overload reports it instead of
    // throwing, and the picture counts as missing.
    return !ec && Existe(aqui.string(), ruta);
}

}  // namespace

void AplicarImagen(dbaccess::Recordset& rs, std::string_view ruta) {
    if (ruta == "NO IMAGE") return;
    // When the file is missing, an empty string is written, not a null.
    rs.set("imagen", existeImagen(ruta) ? std::string(ruta) : std::string());
}

}  // namespace ingesta
