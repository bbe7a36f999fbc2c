#pragma once

#include <functional>

namespace ingesta {

// What a host of the C interface runs at every yield of the control: its own window events,
// and calls of the control's members such as CancelarImportacion or Porcentaje.
using AlCeder = std::function<void()>;

// Puts a ui::Host in front of the current one, once per process (later calls do nothing). It
// passes everything on to the host it found and, after every yield, runs the calling thread's
// AlCeder, if any. Yields made while an AlCeder runs do not run it again, so a member called
// from it cannot recurse into it.
void InstalarHostConCesion();

// Sets the calling thread's AlCeder (empty: none); returns the one it replaces.
AlCeder FijarAlCeder(AlCeder alCeder);

}  // namespace ingesta
