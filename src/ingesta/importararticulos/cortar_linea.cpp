/*
 * Splits a fixed-column line into the fields of a layout and hands each one to TrataDato. Whether
 * the line is pure ASCII is decided once per line. That choice selects byte indexing, or character
 * indexing through support::mid. The marker-file rule from LeerReglaSalto decides which fields
 * starting past the end are skipped rather than given empty text.
 */
#include "ingesta/importararticulos/cortar_linea.h"

#include <algorithm>

#include "ingesta/control/rutas.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "support/text.h"

namespace ingesta {

namespace {

bool saltar(const CampoFormato& campo, std::size_t largo, const ReglaSalto& regla) {
    // A start equal to the length also skips: on a 10-character line, a field starting at 10 or 11
    // is skipped under tiendamt.txt. A negative start is never skipped.
    if (campo.inicio < 0 || static_cast<std::size_t>(campo.inicio) < largo) return false;
    return regla.tiendamt || (regla.ahorramas && campo.codigo == "TAR");
}

std::string_view cortar(const CampoFormato& campo, std::string_view linea, bool ascii) {
    const std::int32_t inicio = std::max(campo.inicio, 1);
    if (campo.fin < inicio) return {};
    const auto desde = static_cast<std::size_t>(inicio);
    // For inicio 3 and fin 7 on "ABCDEFGH", desde 3 and cuantos 5 give "CDEFG". On "ABCD" the cut
    // stops at the line's end, giving "CD".
    const auto cuantos = static_cast<std::size_t>(campo.fin - inicio + 1);
    // Most host files are plain ASCII, where characters are bytes.
    if (ascii) return desde > linea.size() ? std::string_view{} : linea.substr(desde - 1, cuantos);
    return support::mid(linea, desde, cuantos);
}

bool esAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

}  // namespace

std::string_view TextoDelCampo(const CampoFormato& campo, std::string_view linea) {
    return cortar(campo, linea, esAscii(linea));
}

ReglaSalto LeerReglaSalto() {
    return ReglaSalto{ExisteEnCarpetaControl("tiendamt.txt"),
                      ExisteEnCarpetaControl("ahorramas.cfg")};
}

ResultadoCorte CortarLinea(const FormatoFichero& formato, std::string_view linea,
                           const ReglaSalto& regla) {
    const bool ascii = esAscii(linea);
    const std::size_t largo = ascii ? linea.size() : support::charLength(linea);
    for (const CampoFormato& campo : formato.campos) {
        if (saltar(campo, largo, regla)) continue;
        // The view handed over points into `linea`, and the returned field pointer points into
        // `formato`, so both must outlive their use.
        const std::int16_t r = TrataDato(campo.codigo, cortar(campo, linea, ascii), campo.indice);
        if (r != kDatoGuardado) return {r, &campo};
    }
    return {kDatoGuardado, nullptr};
}

}  // namespace ingesta
