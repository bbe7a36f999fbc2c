#pragma once

namespace ingesta {

struct VarPublics;

// Computes the marker flags of `vp` from the files of the control folder, in the order the
// imports expect them: SUPECO.SUP, NOTEXT.TXT, bdp.txt, bdpnot.txt, cocobio.cfg/asigfam.cfg,
// famplu.pos, gestmag.imp, etc/modifica.bal.fia with etc/articulo.bal.fia, numtiqueunico.
// A missing file leaves its flag False, except bdp.txt and bdpnot.txt, whose flags are only
// ever switched on.
void CalcularMarcadores(VarPublics& vp);

}  // namespace ingesta
