/*
 * Turns an import's data file name into the name of its result file and formats the result line of
 * each processed record. MotivoResultado maps a numeric result code to its reason text, and
 * LineaResultado places that text after the code.
 */
#include "ingesta/importararticulos/fichero_resultado.h"

#include <fmt/format.h>

#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta {

std::string NombreResultado(std::string_view fichero) {
    if (const std::size_t barra = fichero.find_last_of("/\\"); barra != std::string_view::npos) {
        fichero.remove_prefix(barra + 1);
    }
    // Only the first dot counts, so "a.b.dat" gives "a.log". With no dot, find returns npos and
    // substr keeps the whole name.
    return std::string(fichero.substr(0, fichero.find('.'))) + ".log";
}

std::string_view MotivoResultado(std::int16_t codigo) {
    switch (codigo) {
        case kResultadoCambiado:
            return "Cambio de Precio";
        case kResultadoSinCambios:
            return "Sin Modificación";
        case kResultadoSinCodigo:
            return "Falta código de Artículo";
        case kResultadoSinMostrador:
            return "Falta número de Mostrador";
        case kResultadoDatosIncorrectos:
            return "Datos Incorrectos";
        default:
            return "";
    }
}

std::string LineaResultado(std::string_view linea, std::int16_t codigo) {
    return fmt::format("{} --> {} {}", linea, codigo, MotivoResultado(codigo));
}

}  // namespace ingesta
