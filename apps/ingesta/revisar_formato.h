#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ingesta/importararticulos/layout_file.h"

namespace ingesta::cli {

// One problem of a layout: the number of the entry it concerns (counted from 1, in file order)
// and what is wrong with it.
struct Problema {
    std::size_t entrada;
    std::string texto;
};

// Every problem of `formato` that would make an import cut or store a field other than its
// author meant: unknown field codes, indexes out of range for TXT, TLT and TARIF., columns
// below 1, a start after its end, fields overlapping an earlier-starting field (one enclosing
// another included), the same code and index twice, and, when `lineaMasLarga` is given (the
// length in characters of the longest data line), fields that reach past it. Each problem
// once, ordered by entry number.
std::vector<Problema> RevisarFormato(const FormatoFichero& formato,
                                     std::optional<std::size_t> lineaMasLarga);

}  // namespace ingesta::cli
