/*
 * Keeps one settings module per thread, created lazily by varPublics() and destroyed by
 * DescargarVarPublics(); frmImportar() creates that thread's import form inside the module the
 * first time it is asked for.
 */
#include "ingesta/control/var_publics.h"

#include "ingesta/frmimportar/frmimportar.h"
#include "ui/form.h"

namespace ingesta {

VarPublics::VarPublics() = default;
VarPublics::~VarPublics() = default;

namespace {

thread_local std::unique_ptr<VarPublics> modulo;

}  // namespace

VarPublics& varPublics() {
    if (!modulo) modulo = std::make_unique<VarPublics>();
    return *modulo;
}

void DescargarVarPublics() {
    modulo.reset();
}

std::shared_ptr<frmimportar> frmImportar() {
    VarPublics& vp = varPublics();
    if (!vp.FrmImportar) vp.FrmImportar = std::make_shared<frmimportar>();
    return vp.FrmImportar;
}

}  // namespace ingesta
