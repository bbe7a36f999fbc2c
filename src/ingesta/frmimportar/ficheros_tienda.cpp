/*
 * Reads the control-folder files that steer the import dispatch. FusionarPlrm concatenates the
 * plrm.asc files of the folders listed in plrm.txt. LeerNumeroTienda and LeerGigante read the shop
 * number and the host-export folder and mode. PrefijoTienda formats the shop number for the export
 * file name. Every file is read in the installation code page with lenient decoding.
 */
#include "ingesta/frmimportar/ficheros_tienda.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "ingesta/control/rutas.h"
#include "support/line_file.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {

namespace {

constexpr int kErrFinDeFichero = 62;  // "Input past end of file"

using Lenient = support::LineReader::Decoding;

// Up to `maximo` lines of `ruta`.
std::vector<std::string> leerLineas(const std::filesystem::path& ruta, std::size_t maximo) {
    // Lenient decoding lets a character that does not decode pass without stopping the read.
    support::LineReader lector(ruta, support::CodePage::installation(), Lenient::Lenient);
    std::vector<std::string> lineas;
    std::string linea;
    // Reading stops at maximo, so only the first two lines of gianshop.txt or gigante.txt are ever
    // read.
    while (lineas.size() < maximo && lector.next(linea))
        lineas.push_back(linea);
    return lineas;
}

bool terminaEnSeparador(std::string_view s) {
    return !s.empty() && (s.back() == '\\' || s.back() == '/');
}

}  // namespace

void FusionarPlrm() {
    if (!ExisteEnCarpetaControl("plrm.txt")) return;
    support::LineReader fuentes(EnCarpetaControl("plrm.txt"), support::CodePage::installation(),
                                Lenient::Lenient);
    std::optional<support::LineWriter> destino;
    std::string linea;
    while (fuentes.next(linea)) {
        // After trimming, the first two characters are dropped, so "1 tienda1" gives the folder
        // "tienda1". Blank lines and folders without a plrm.asc are skipped.
        const std::string carpeta(support::mid(support::trim(linea), 3));
        if (carpeta.empty() || !Existe(carpeta, "plrm.asc")) continue;
        if (!destino) {
            // Emptied once per run, and only when there is something to put in its place.
            std::filesystem::remove(EnCarpetaControl("plrm.asc"));
            // The destination is opened in append mode after the old file is removed. It therefore
            // starts empty once, and each source is added in plrm.txt order.
            destino.emplace(EnCarpetaControl("plrm.asc"), support::LineWriter::Mode::Append);
        }
        support::LineReader origen(Ruta(carpeta, "plrm.asc"), support::CodePage::installation(),
                                   Lenient::Lenient);
        std::string registro;
        while (origen.next(registro))
            destino->writeLine(registro);
    }
    if (destino) destino->close();
}

std::int16_t LeerNumeroTienda() {
    if (!ExisteEnCarpetaControl("gianshop.txt")) return 0;
    const auto lineas = leerLineas(EnCarpetaControl("gianshop.txt"), 2);
    if (lineas.size() < 2) {
        throw support::RuntimeError(kErrFinDeFichero,
                                    "gianshop.txt sin número de tienda en la línea 2");
    }
    try {
        return support::toInt16(support::val(lineas[1]));
    } catch (const support::RuntimeError& e) {
        throw support::RuntimeError(e.number(),
                                    "gianshop.txt: número de tienda fuera de rango: " + lineas[1]);
    }
}

ModoGigante LeerGigante() {
    // The default folder already ends in "/", like a path read from the file.
    ModoGigante g{CarpetaControl().string() + "/", "STD"};
    const auto lineas = leerLineas(EnCarpetaControl("gigante.txt"), 2);
    if (lineas.size() < 2) return g;
    g.ruta = std::string(support::trim(lineas[0]));
    if (!terminaEnSeparador(g.ruta)) g.ruta += '/';
    g.modo = std::string(support::trim(lineas[1]));
    // Any mode other than ESP or STD, including an empty one, falls back to STD.
    if (g.modo != "ESP" && g.modo != "STD") g.modo = "STD";
    return g;
}

std::string PrefijoTienda(std::int16_t numTienda) {
    // The "00" format pads to two digits, so 7 gives "07". Shops 0 and 1 get no prefix at all.
    return numTienda >= 2 ? support::formatNumber(numTienda, "00") : std::string();
}

}  // namespace ingesta
