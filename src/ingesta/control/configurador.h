#pragma once

#include <memory>

namespace ui {
class Form;
}

namespace ingesta {

// Creates the layout editor form, not loaded (frmconfigurator/frmconfigurator.h).
std::shared_ptr<ui::Form> CrearFrmConfigurator();

}  // namespace ingesta
