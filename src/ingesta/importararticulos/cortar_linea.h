#pragma once

#include <cstdint>
#include <string_view>

#include "ingesta/importararticulos/layout_file.h"

namespace ingesta {

// The marker files of the control folder that let a field starting at or past the end of a
// short line be skipped instead of cut empty.
struct ReglaSalto {
    bool tiendamt = false;   // tiendamt.txt: every such field
    bool ahorramas = false;  // ahorramas.cfg: the TAR field
};

// The skip rule of the present control folder.
ReglaSalto LeerReglaSalto();

// The outcome of cutting one line: the first result of TrataDato other than kDatoGuardado
// (kDatoGuardado when every field was stored) and the field it came from (nullptr then).
struct ResultadoCorte {
    std::int16_t resultado;
    const CampoFormato* campo;
};

// The text of `campo` in `linea`: the columns `inicio` to `fin` (both counted from 1, in
// characters), shorter when the line ends first, empty when it starts past the end; a start
// below 1 is read as 1 and an end before the start cuts nothing.
std::string_view TextoDelCampo(const CampoFormato& campo, std::string_view linea);

// Cuts `linea` by `formato` and stores every field through TrataDato, in layout order:
// the text from column `inicio` to `fin` (both counted from 1, in characters), shorter when
// the line ends first, empty when it starts past the end. A field whose start is at or past
// the length of the line is skipped when `regla` says so. Stops at the first field TrataDato
// refuses. A start below 1 is read as 1; an end before the start cuts nothing.
ResultadoCorte CortarLinea(const FormatoFichero& formato, std::string_view linea,
                           const ReglaSalto& regla);

}  // namespace ingesta
