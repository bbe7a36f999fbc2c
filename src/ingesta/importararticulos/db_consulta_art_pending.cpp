// The article lookup is filled in by a later version; until then every code is "not found",
// so an adicional.dat import turns every COD into 0 (result 96) and says why in the log.
#include "ingesta/importararticulos/aviso_pendiente.h"
#include "ingesta/importararticulos/db_consulta_art.h"

namespace ingesta {

bool DB_consulta_Art(std::int32_t) {
    AvisarPendiente("DB_consulta_Art");
    return false;
}

}  // namespace ingesta
