/*
 * Builds the fixed layout that the article import uses to read fart.dat, taking each field's
 * description from the field catalog. It writes that layout as a file only when no layout for
 * fart.dat exists yet.
 */
#include "ingesta/frmimportar/formato_gigante.h"

#include <filesystem>
#include <system_error>

#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/catalogo_campos.h"
#include "ingesta/importararticulos/escribir_log.h"

namespace ingesta {

namespace {

CampoFormato campo(std::string_view codigo, std::int32_t inicio, std::int32_t fin) {
    const CampoCatalogo* c = BuscarEnCatalogo(codigo);
    // A code missing from the catalog gets an empty description instead of failing.
    return {std::string(codigo), c ? std::string(c->descripcion) : std::string(), inicio, fin, 0};
}

}  // namespace

// COD comes before PLU so that the code-as-PLU rule of the article import can apply.
FormatoFichero FormatoGigante() {
    FormatoFichero f;
    f.campos = {campo("COD", 7, 12),  campo("PLU", 3, 6),   campo("MOS", 1, 2),
                campo("FAM", 13, 14), campo("TXT", 15, 39), campo("PRC", 40, 46),
                campo("WGH", 47, 47)};
    return f;
}

void AsegurarFormatoGigante() {
    const std::filesystem::path ruta = RutaFormato(varPublics().PathNTQ, "fart.dat");
    std::error_code ec;
    // With the error_code overload, an error while checking is treated as absent, and the layout
    // is then written.
    if (std::filesystem::exists(ruta, ec)) return;
    // An error from create_directories stays in ec. The write that follows raises its own error if
    // the folder is missing.
    std::filesystem::create_directories(ruta.parent_path(), ec);
    EscribirFormato(ruta, FormatoGigante());
    EscribirLog("Formato de fart.dat creado: " + ruta.string());
}

}  // namespace ingesta
