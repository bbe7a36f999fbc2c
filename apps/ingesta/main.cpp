/*
 * Parses the command line, then runs the command unless parsing already produced an exit status.
 */
#include "ejecutar.h"
#include "opciones.h"

int main(int argc, char** argv) {
    const auto analisis = ingesta::cli::AnalizarLineaDeComandos(argc, argv);
    if (!analisis.opciones) return analisis.salida;
    return ingesta::cli::Ejecutar(*analisis.opciones, argc, argv);
}
