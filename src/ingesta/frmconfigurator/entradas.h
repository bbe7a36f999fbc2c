#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ingesta/importararticulos/layout_file.h"

namespace ingesta {

// The rules the layout editor keeps its entry list by.

// The row the list shows for a field: its code, description, start and end. The code of TXT,
// TLT and TARIF. carries its index in brackets ("TXT(3)"), since these codes repeat.
std::vector<std::string> FilaDeLista(const CampoFormato& campo);

// Whether a new field from `inicio` to `fin` may join `campos`: both columns are 1 or more, and
// neither lies within the columns of an existing field (both ends included). A new field that
// encloses an existing one is accepted.
bool PosicionLibre(const std::vector<CampoFormato>& campos, std::int32_t inicio, std::int32_t fin);

// Sorts the fields by start column, ascending; fields with the same start keep their order.
void OrdenarPorInicio(std::vector<CampoFormato>& campos);

}  // namespace ingesta
