#pragma once

#include "opciones.h"

namespace ingesta::cli {

// `ingesta check LAYOUT [DATA] [--lines N]`: reads the layout with the import's own reader,
// lists its problems one per line with the entry number, and with DATA shows how the first N
// lines are cut. Returns 0 when the layout has no problem, 1 when it has, kSalidaUso when a
// named file does not exist.
int Comprobar(const Opciones& o);

}  // namespace ingesta::cli
