#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "support/dates.h"

namespace ingesta {

// One line of fichas.dat, a beef traceability record, with its fields converted.
struct FichaVacuno {
    std::string codigo;  // columns 1-3 as read
    std::string Identificador;
    std::int32_t codNacimiento = 0;
    std::int32_t codCrianza = 0;
    std::int32_t codSacrificio = 0;
    std::int32_t codDespiece = 0;
    std::int32_t codProduccion = 0;
    std::string RSIsacrificio;
    std::string RSIdespiece;
    std::int32_t Categoria = 0;
    std::int32_t Raza = 0;
    std::string Lote;
    std::string Texto;
    std::int16_t Edad = 0;
    std::string Sexo;
    double Peso = 0;
    support::DateTime Fecha_Nac, Fecha_Sac, Fecha_Des;
    std::string textoFechaDes;  // the cutting date as read (DDMMYY)
};

// Cuts `linea` at the fixed columns of fichas.dat (counted in characters), in column order,
// and hands each value to `traza` right after it is cut: texts as read, numbers in their
// converted form, dates as dd/mm/yyyy. Texts keep their spaces and are shorter (or empty) when
// the line ends early. Whole numbers are rounded to 32 bits (the age to 16); the weight is a
// number by the regional settings; a date is DDMMYY, its two-digit year 00-29 in 2000-2029.
// Throws support::RuntimeError 13 (a number that is empty or not numeric, a date that is not
// six digits or names no real day) or 6 (out of range), naming the field and its text; the
// values before it have been traced.
FichaVacuno CortarFicha(std::string_view linea, const std::function<void(std::string_view)>& traza);

// The form of a record code that fichavacuno keeps: the numeric value of the text, as text
// ("007" and " 7 " give "7"; a text without a number gives "0").
std::string CodigoFicha(std::string_view leido);

}  // namespace ingesta
