#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ingesta {

// One field of a layout: the field `codigo` occupies the columns `inicio` to `fin` of a data
// line, both included, counted from 1; `indice` selects the member of TXT, TLT or TARIF.
struct CampoFormato {
    std::string codigo;
    std::string descripcion;  // for people only
    std::int32_t inicio = 0;
    std::int32_t fin = 0;
    std::int16_t indice = 0;
};

// A .fia layout file: the both-systems flag and the fields in file order (the order in which
// they are applied; of two entries with the same code and index the later one wins).
struct FormatoFichero {
    bool ambosSistemas = false;
    std::vector<CampoFormato> campos;
};

// The layout of data file `fichero`: PathNTQ/etc/<fichero>.fia, every component (the
// extension too) matched without regard to letter case; the path as given when none exists.
std::filesystem::path RutaFormato(std::string_view pathNtq, std::string_view fichero);

// Reads a layout file in the installation code page. The first item is the flag, on only when
// it is exactly "1"; then five items per entry: code, description, start, end, index. Items are
// separated by commas or line ends; spaces around an item are skipped; a quoted text may hold
// commas; an empty number reads 0. Blank lines after the first are ignored.
// Throws support::RuntimeError: 53 when the file is missing, 75 when it cannot be opened, the
// code page's error for undecodable bytes, 13 for a number item that is not a whole number,
// 62 ("Input past end of file") when the last entry has fewer than five items.
FormatoFichero LeerFormato(const std::filesystem::path& ruta);

// Writes `formato` to `ruta` (created or replaced) in the installation code page: the flag as
// 1 or 0, then one line per entry with the five items, texts quoted, no spaces, each line ended
// by CR LF. A double quote inside a text cannot be written and becomes a single quote.
// Throws support::RuntimeError 75 when the file cannot be written.
void EscribirFormato(const std::filesystem::path& ruta, const FormatoFichero& formato);

}  // namespace ingesta
