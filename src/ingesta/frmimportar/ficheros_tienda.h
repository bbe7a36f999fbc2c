#pragma once

#include <cstdint>
#include <string>

// The files of the control folder that steer the import dispatch.
namespace ingesta {

// Before an import of PLRM.ASC: when plrm.txt exists in the control folder, gathers the
// plrm.asc of every folder it names (one per line: two characters that are ignored, then the
// folder) into the control folder's plrm.asc, which is emptied before the first source that
// exists. When no source exists the old plrm.asc stays as it was. Errors pass to the caller.
void FusionarPlrm();

// The shop number: line 2 of the control folder's gianshop.txt as a rounded whole number, or 0
// when the file is missing. Throws support::RuntimeError 62 when the file has no line 2, and 6
// when the number does not fit in 16 bits.
std::int16_t LeerNumeroTienda();

// What gigante.txt says: the folder of the host export (ending in a separator) and the mode
// ("ESP" or "STD"). Defaults: the control folder and "STD", kept when the file has fewer than
// two lines.
struct ModoGigante {
    std::string ruta;
    std::string modo;
};
ModoGigante LeerGigante();

// The two-digit shop prefix of the export's name: "07" for 7, "123" for 123, "" below 2.
std::string PrefijoTienda(std::int16_t numTienda);

}  // namespace ingesta
