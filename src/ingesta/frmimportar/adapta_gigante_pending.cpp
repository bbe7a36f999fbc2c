// Placeholder until the host article pre-pass joins the build: the dispatcher already calls
// this entry point, and the pre-pass replaces this file.
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

void adaptaGigante(frmimportar& /*form*/, const std::string& path) {
    AvisarImportadorNoDisponible("host article pre-pass (" + path + ")");
}

}  // namespace ingesta
