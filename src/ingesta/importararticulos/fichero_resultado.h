#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ingesta {

// The name of the result file of an import of `fichero`: the file's own name (without the
// folders in front of it, separated by '/' or '\\') up to its first "." followed by ".log"
// ("fart.dat" -> "fart.log", "plrm" -> "plrm.log", "sub.d/fart.dat" -> "fart.log"). The result
// file always lies in the control folder itself.
std::string NombreResultado(std::string_view fichero);

// The reason text written after a result code ("" for the codes without one).
std::string_view MotivoResultado(std::int16_t codigo);

// The result line of a processed record: the line, " --> ", the code, a blank and the reason.
std::string LineaResultado(std::string_view linea, std::int16_t codigo);

}  // namespace ingesta
