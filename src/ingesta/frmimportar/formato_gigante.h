#pragma once

#include "ingesta/importararticulos/layout_file.h"

namespace ingesta {

// The layout that the article import reads the pre-pass's fart.dat with: MOS 1-2 (the first
// number), PLU 3-6 (the second), COD 7-12, FAM 13-14, TXT 15-39 (the name), PRC 40-46 and WGH 47.
// The project ships it as frmimportar/fart.dat.fia.
FormatoFichero FormatoGigante();

// Writes FormatoGigante() as PathNTQ/etc/fart.dat.fia (creating etc/) when no layout of
// fart.dat exists there in any letter case, and logs that it did. An existing layout, which a
// site may have edited, is never touched. Throws support::RuntimeError 75 when the file cannot
// be written.
void AsegurarFormatoGigante();

}  // namespace ingesta
