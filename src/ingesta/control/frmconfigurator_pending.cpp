// Placeholder until the layout editor joins the build: configurar already asks for the form
// here, and the editor replaces this file.
#include "ingesta/control/configurador.h"
#include "ingesta/frmimportar/importers.h"

namespace ingesta {

std::shared_ptr<ui::Form> CrearFrmConfigurator() {
    AvisarNoDisponible("layout configurator");
    return nullptr;
}

}  // namespace ingesta
