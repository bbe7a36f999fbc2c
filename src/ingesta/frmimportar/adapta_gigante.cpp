// adaptaGigante: the host's "@"-separated article export into the fixed-column fart.dat of the
// control folder, which the article import then reads. In mode "ESP" the database loses every
// article and key first, so that the import rebuilds the article table.
#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>

#include "dbaccess/database.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/formato_gigante.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/frmimportar/linea_gigante.h"
#include "ingesta/importararticulos/bajas.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "support/line_file.h"

namespace ingesta {

namespace {

// The export's path as the dispatcher built it: absolute, or from the current folder; each
// component matched without regard to letter case.
std::filesystem::path rutaExport(const std::string& path) {
    const bool absoluta = !path.empty() && (path.front() == '/' || path.front() == '\\');
    return Ruta(absoluta ? "/" : ".", path);
}

void bajaTotal() {
    auto base = dbaccess::Database::open(varPublics().PathBase);
    BajaTotal(*base);
    base->close();
}

// The two faults of a line that the export cannot mean: the line is left out or its name cut,
// and the pre-pass goes on.
void avisar(const LineaGigante& l, std::size_t numero, std::string_view linea) {
    if (l.estado == LineaGigante::Estado::SinSeparadores) {
        EscribirLog(fmt::format("adaptaGigante: línea {} sin separadores, no se convierte: {}",
                                numero, linea));
    } else if (l.nombreCortado) {
        EscribirLog(fmt::format(
            "adaptaGigante: nombre de más de 25 caracteres recortado (línea {})", numero));
    }
}

}  // namespace

void adaptaGigante(frmimportar& form, const std::string& path) {
    if (form.modoGigante == "ESP") bajaTotal();
    AsegurarFormatoGigante();
    support::LineReader origen(rutaExport(path), support::CodePage::installation(),
                               support::LineReader::Decoding::Lenient);
    support::LineWriter fart(EnCarpetaControl("fart.dat"));
    std::string linea;
    while (origen.next(linea)) {
        const LineaGigante l = ConvertirLineaGigante(linea);
        avisar(l, origen.lineNumber(), linea);
        if (l.estado == LineaGigante::Estado::Escrita) fart.writeLine(l.fart);
    }
    fart.close();
}

}  // namespace ingesta
