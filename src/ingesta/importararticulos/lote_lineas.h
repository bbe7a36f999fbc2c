#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/line_file.h"

namespace ingesta {

// Fills `lote` with up to `maximo` lines of `fichero`; true at the end of the file. A line that
// does not decode in the code page ends the batch with its description in `errorLectura`, and
// the lines read before it stay in `lote` to be imported.
bool LeerLote(support::LineReader& fichero, std::size_t maximo, std::vector<std::string>& lote,
              std::optional<std::string>& errorLectura);

}  // namespace ingesta
