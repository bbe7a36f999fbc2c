#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta {

RegistroArticulo& registroArticulo() {
    thread_local RegistroArticulo registro;
    return registro;
}

void LimpiarRegistro() {
    registroArticulo() = RegistroArticulo{};
}

EstadoArticulos& estadoArticulos() {
    thread_local EstadoArticulos estado;
    return estado;
}

}  // namespace ingesta
