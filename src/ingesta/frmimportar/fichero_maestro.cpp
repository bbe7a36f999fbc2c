/*
 * FicheroMaestro counts the lines before reading, for the progress bar, and then reads them one at
 * a time through a LineReader, rejecting any line that holds a NUL. The free helpers cut trimmed
 * fixed columns and turn their leading number, via val, into 16- or 32-bit integers.
 */
#include "ingesta/frmimportar/fichero_maestro.h"

#include <fmt/format.h>

#include "ingesta/importararticulos/contar_lineas.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {

FicheroMaestro::FicheroMaestro(const std::filesystem::path& ruta)
    : lineas_(static_cast<std::size_t>(ContarLineas(ruta))), lector_(ruta) {}

bool FicheroMaestro::siguiente(std::string& linea) {
    if (!lector_.next(linea)) return false;
    // A NUL byte marks binary input. The exception names the line, so the import stops exactly
    // there.
    if (linea.find('\0') != std::string::npos) {
        throw support::RuntimeError(support::kErrInvalidArgument,
                                    fmt::format("Binary data in line {}", lector_.lineNumber()));
    }
    return true;
}

std::string_view Columna(std::string_view linea, std::size_t desde, std::size_t hasta) {
    // The length is hasta - desde + 1, so columns 3 to 6 take four characters.
    return support::trim(support::mid(linea, desde, hasta - desde + 1));
}

std::string_view ColumnaFinal(std::string_view linea, std::size_t desde) {
    return support::trim(support::mid(linea, desde));
}

std::int16_t Entero16(std::string_view texto) {
    return support::toInt16(support::val(texto));
}

std::int32_t Entero32(std::string_view texto) {
    return support::toInt32(support::val(texto));
}

}  // namespace ingesta
