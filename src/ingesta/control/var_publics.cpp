#include "ingesta/control/var_publics.h"

#include "ingesta/frmimportar/frmimportar.h"
#include "ui/form.h"

namespace ingesta {

VarPublics::VarPublics() = default;
VarPublics::~VarPublics() = default;

VarPublics& varPublics() {
    thread_local VarPublics vp;
    return vp;
}

std::shared_ptr<frmimportar> frmImportar() {
    VarPublics& vp = varPublics();
    if (!vp.FrmImportar) vp.FrmImportar = std::make_shared<frmimportar>();
    return vp.FrmImportar;
}

}  // namespace ingesta
