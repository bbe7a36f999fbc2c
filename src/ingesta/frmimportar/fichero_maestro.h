#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/line_file.h"

namespace ingesta {

// A fixed-column master-data file (fampos.dat, venpos.dat, clientes.dat, taras.dat), read line
// by line in the installation code page. Its number of lines is known before the first line is
// read, for the progress bar, yet the file is never held in memory: a host file of a hundred
// thousand clients costs no more than one of ten.
class FicheroMaestro {
  public:
    // Opens `ruta` and counts its lines. Throws support::RuntimeError 53 when it is missing, 75
    // when it cannot be opened, 57 on a read error.
    explicit FicheroMaestro(const std::filesystem::path& ruta);

    // The number of lines (a last line without an ending counts).
    std::size_t lineas() const { return lineas_; }

    // Reads the next line into `linea`, decoded; false at the end of the file. A line that does
    // not decode in the code page, or that holds a NUL byte (a binary file), throws
    // support::RuntimeError kErrInvalidArgument naming the line, so that an import ends there
    // with the rows of the earlier lines kept.
    bool siguiente(std::string& linea);

    // The number of the last line read, counted from 1 (0 before the first).
    std::size_t numero() const { return lector_.lineNumber(); }

  private:
    std::size_t lineas_;
    support::LineReader lector_;
};

// Characters `desde` to `hasta` of `linea` (columns counted from 1, both included), without
// leading and trailing spaces; shorter or empty when the line ends first.
// REQUIRES: 1 <= desde <= hasta.
std::string_view Columna(std::string_view linea, std::size_t desde, std::size_t hasta);

// From column `desde` to the end of the line, without leading and trailing spaces.
std::string_view ColumnaFinal(std::string_view linea, std::size_t desde);

// The leading number of `texto` (support::val: an unreadable text gives 0), rounded half to even
// to a 16- or 32-bit integer. Throws support::RuntimeError kErrOverflow out of range.
std::int16_t Entero16(std::string_view texto);
std::int32_t Entero32(std::string_view texto);

}  // namespace ingesta
