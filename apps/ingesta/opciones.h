#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ingesta::cli {

// What the command line asks for: one command and the control's settings.
struct Opciones {
    std::string comando;     // initdb, import, tramos, fichas, form, configure, check, version
    std::string argumento;   // the database of initdb, the file of import, the layout of check
    std::string datos;       // check: the data file of the ruler preview
    std::size_t lineas = 5;  // check: lines shown in the preview

    bool enSeco = false;       // --dry-run: the import runs on copies and changes nothing
    bool resumenJson = false;  // --summary json: one JSON object on standard output

    std::string ntq, files, base;
    std::optional<std::int16_t> idioma;
    bool log = false;
    bool quiet = false;
    bool rechazarPrecioCero = false;
    bool noModWgh = false;
    std::optional<std::int16_t> c9cod;
    std::optional<std::string> famVacuno, etiquetaEspecial;
    bool mostrarFormulario = false;
    // Kept by the control but read by no import.
    std::optional<double> factorEuro;
    std::optional<std::int16_t> decimales;
    bool euros = false, famFijas = false, subFijas = false;
    std::optional<std::string> supermercado;
};

// Exit statuses of the command besides the import statuses (0 to 18).
inline constexpr int kSalidaUso = 64;           // bad command line or missing paths
inline constexpr int kSalidaNoDisponible = 69;  // no display that can be opened
inline constexpr int kSalidaFallo = 1;          // initdb failed

// Parses argv. Returns the options, or the exit status when the command line was handled
// (--help) or refused (the message is already written).
struct Analisis {
    std::optional<Opciones> opciones;
    int salida = 0;
};
Analisis AnalizarLineaDeComandos(int argc, char** argv);

}  // namespace ingesta::cli
