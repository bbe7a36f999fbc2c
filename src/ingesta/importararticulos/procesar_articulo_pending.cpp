// Placeholder until record processing lands in procesar_articulo.cpp, which then deletes this
// file. Weak, so that both can be linked for the moment they coexist.
#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta {

[[gnu::weak]] std::int16_t ProcesarArticulo(dbaccess::Database&, dbaccess::Recordset&) {
    return kResultadoSinCambios;
}

}  // namespace ingesta
