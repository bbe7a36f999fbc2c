#pragma once

#include <memory>

namespace ui {
class Form;
}

namespace ingesta {

// Creates the layout editor form (not loaded), or returns nullptr when the editor is not part
// of this build (it then says so in the system log).
std::shared_ptr<ui::Form> CrearFrmConfigurator();

}  // namespace ingesta
