#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ingesta {

// The input box that asks which member of an indexed code a new field is, and the answers it
// accepts (minimo to maximo, both included).
struct PreguntaIndice {
    std::string texto;
    std::string titulo;
    int minimo;
    int maximo;
};

// The question for `codigo` in the current language (Idioma): for TXT, TLT and TARIF.; nullopt
// for every other code, whose index is 0.
std::optional<PreguntaIndice> PreguntaDeIndice(std::string_view codigo);

// The index an answer gives: its leading number, an empty answer (or a cancelled box) reading
// 0, rounded to a whole number. nullopt when that number lies outside the question's range, or
// when the answer is text without a leading number ("tres").
std::optional<std::int16_t> IndiceDeRespuesta(std::string_view respuesta,
                                              const PreguntaIndice& pregunta);

// The message of a refused answer in the current language.
std::string IndiceNoValido();

}  // namespace ingesta
