#pragma once

#include "opciones.h"

namespace ingesta::cli {

// Runs the command of `o` and returns the exit status: the import status of the run for
// import, tramos, fichas and form; 0/kSalidaFallo for initdb; kSalidaUso when a path is
// missing (checked before anything is written); kSalidaNoDisponible for a window without a
// display or a part that this build does not have yet.
int Ejecutar(const Opciones& o, int& argc, char** argv);

}  // namespace ingesta::cli
