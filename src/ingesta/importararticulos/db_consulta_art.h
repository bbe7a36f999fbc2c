#pragma once

#include <cstdint>

namespace ingesta {

// The article lookup of adicional.dat imports: when a row with `codigo` exists in articulo
// (deleted or not), copies its values into the current article record (without given flags)
// and returns true; returns false and leaves the record alone otherwise. Opens its own
// connection to PathBase. Errors of the database pass to the caller.
bool DB_consulta_Art(std::int32_t codigo);

}  // namespace ingesta
