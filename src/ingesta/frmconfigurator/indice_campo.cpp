/*
 * Supplies the index question for the three indexed field codes and checks the typed answer
 * against it. IndiceDeRespuesta first refuses non-empty text in which tieneNumero finds no leading
 * digit. It then reads the leading number with support::val, checks it against minimo and maximo,
 * and converts it to int16.
 */
#include "ingesta/frmconfigurator/indice_campo.h"

#include <cstddef>

#include "ingesta/control/var_publics.h"
#include "support/numbers.h"
#include "support/text.h"

namespace ingesta {

namespace {

// Whether the leading-number reader finds a digit in `texto` (it skips spaces anywhere, then
// takes a sign, digits and one point).
bool tieneNumero(std::string_view texto) {
    // Spaces are dropped wherever they stand, matching the reader, so "- 5" still has a number.
    std::string sinEspacios;
    for (char c : texto) {
        if (c != ' ') sinEspacios += c;
    }
    std::size_t i = 0;
    if (i < sinEspacios.size() && (sinEspacios[i] == '+' || sinEspacios[i] == '-')) ++i;
    // A point may come before the first digit: "-.5" has a number, while "." alone does not.
    if (i < sinEspacios.size() && sinEspacios[i] == '.') ++i;
    return i < sinEspacios.size() && sinEspacios[i] >= '0' && sinEspacios[i] <= '9';
}

}  // namespace

std::optional<PreguntaIndice> PreguntaDeIndice(std::string_view codigo) {
    const bool espanol = varPublics().Idioma == 0;
    // TARIF. counts from 1, while TXT and TLT count from 0.
    if (codigo == "TXT") {
        if (espanol)
            return PreguntaIndice{"¿Qué línea de descriptivo (0-40) ?", "Descriptivo", 0, 40};
        return PreguntaIndice{"¿TXT (0-40) ?", "Tessel Basic", 0, 40};
    }
    if (codigo == "TLT") {
        if (espanol) return PreguntaIndice{"¿Qué TLT corresponde (0-10) ?", "Tipo de Letra", 0, 10};
        return PreguntaIndice{"¿TLT (0-10) ?", "TesselBasic", 0, 10};
    }
    if (codigo == "TARIF.") {
        if (espanol) return PreguntaIndice{"¿Qué Tarifa corresponde (1-10) ?", "Tarifa", 1, 10};
        return PreguntaIndice{"¿TARIFA (1-10) ?", "TesselBasic", 1, 10};
    }
    return std::nullopt;
}

std::optional<std::int16_t> IndiceDeRespuesta(std::string_view respuesta,
                                              const PreguntaIndice& pregunta) {
    // Text without a number would read as 0 and silently take member 0: refused instead.
    if (!support::trim(respuesta).empty() && !tieneNumero(respuesta)) return std::nullopt;
    const double valor = support::val(respuesta);
    // The range is checked before rounding, so with 0-40 an answer of 40.2 is refused even though
    // it would round to 40.
    if (valor < pregunta.minimo || valor > pregunta.maximo) return std::nullopt;
    return support::toInt16(valor);
}

std::string IndiceNoValido() {
    return varPublics().Idioma == 0 ? "Valor no válido" : "Error.";
}

}  // namespace ingesta
