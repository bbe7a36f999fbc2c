// Placeholder until the article import joins the build: the import form already calls this
// entry point, and the article import replaces this file.
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

void ImportarArticulos(const std::string& fichero) {
    AvisarNoDisponible("article import (" + fichero + ")");
}

}  // namespace ingesta
