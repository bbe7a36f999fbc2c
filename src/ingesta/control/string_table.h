#pragma once

#include <string>

namespace ingesta {

// The error number of a string that the table does not hold, as the platform's resource loader
// raised it.
inline constexpr int kErrRecursoNoEncontrado = 326;

// The control's string table: four blocks of 1000 numbers, Spanish from 0, English from 1000,
// Portuguese from 2000 and German from 3000 (the Idioma property never selects the last one).
// Returns the text stored under `numero`; throws support::RuntimeError 326 when there is none.
std::string LoadResString(int numero);

// The text of `numero` in the current language: LoadResString(numero + Idioma).
std::string Res(int numero);

}  // namespace ingesta
