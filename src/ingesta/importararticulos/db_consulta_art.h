#pragma once

#include <cstdint>

namespace ingesta {

// The article lookup of adicional.dat imports. When a row with `codigo` exists in articulo
// (deleted or not), copies its stored values into the current article record, without given
// flags, and returns true; a Null or unconvertible column leaves its field as it was. Prices
// and range limits go into the record's own units (hundredths, thousandths), so that an article
// written back with them keeps them. The price ranges are 0 unless the article uses ranges and
// has a live tramos row. Returns false and leaves the record alone when there is no such row.
// Reads through the import's database (estadoArticulos().base) while one is open, else opens
// PathBase for the call. A failed query is logged ("Error en: DB_consulta_Art:...") and passes
// to the caller, as do the errors of opening the database.
bool DB_consulta_Art(std::int32_t codigo);

}  // namespace ingesta
