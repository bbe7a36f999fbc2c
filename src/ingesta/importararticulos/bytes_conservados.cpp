/*
 * Finds and reports bytes carried over from the host file that have no character.
 * DecodificacionArticulos picks how the file is decoded. ColumnaByteConservado finds the first
 * such character of a decoded line. AvisoBytesConservados logs the first line that has one, once
 * per object.
 */
#include "ingesta/importararticulos/bytes_conservados.h"

#include <fmt/format.h>

#include "ingesta/importararticulos/escribir_log.h"
#include "support/codepage.h"
#include "support/utf8.h"

namespace ingesta {

namespace {

// NUL and the five C1 controls that Windows-1252 leaves without a character; the other C1 controls
// are not reported.
bool esByteConservado(char32_t c) {
    return c == 0 || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

}  // namespace

support::LineReader::Decoding DecodificacionArticulos(const support::CodePage& codePage) {
    return codePage.name() == support::CodePage::named("Windows-1252").name()
               ? support::LineReader::Decoding::Lenient
               : support::LineReader::Decoding::Strict;
}

std::size_t ColumnaByteConservado(std::string_view linea) {
    // The C1 controls all begin with 0xC2 in UTF-8: most lines are cleared by two searches.
    if (linea.find('\0') == std::string_view::npos &&
        linea.find('\xC2') == std::string_view::npos) {
        return 0;
    }
    // Columns count characters, not bytes: in "aé" followed by U+0081, é takes two bytes but one
    // column, so U+0081 is reported at column 3.
    std::size_t columna = 1;
    for (std::size_t i = 0; i < linea.size(); ++columna) {
        const std::size_t largo = support::utf8::charSize(linea, i);
        const std::size_t valido = support::utf8::sequenceLength(linea, i);
        // A malformed sequence (valido 0) is stepped over by charSize. It still takes one column
        // and is never reported itself.
        if (valido != 0 && esByteConservado(support::utf8::decode(linea, i, valido))) {
            return columna;
        }
        i += largo;
    }
    return 0;
}

void AvisoBytesConservados::revisar(std::string_view linea, std::int32_t numeroLinea) {
    if (avisado_) return;
    const std::size_t columna = ColumnaByteConservado(linea);
    if (columna == 0) return;
    // Set before logging, so each AvisoBytesConservados writes at most one line, whatever later
    // lines hold.
    avisado_ = true;
    EscribirLog(fmt::format(
        "Fichero de artículos con bytes sin carácter o nulos, importados tal cual: el primero en "
        "la línea {}, columna {}",
        numeroLinea, columna));
}

}  // namespace ingesta
