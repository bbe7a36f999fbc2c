// Withdrawals are filled in by a later version; until then they change nothing and each import
// logs once that they are not available.
#include "ingesta/importararticulos/aviso_pendiente.h"
#include "ingesta/importararticulos/bajas.h"

namespace ingesta {

void BajaArticulo(bool, dbaccess::Database&, bool, bool, bool) {
    AvisarPendiente("BajaArticulo");
}

void BajaTotal(dbaccess::Database&) {
    AvisarPendiente("BajaTotal");
}

}  // namespace ingesta
