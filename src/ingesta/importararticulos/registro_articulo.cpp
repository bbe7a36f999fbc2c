#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta {

RegistroArticulo& registroArticulo() {
    thread_local RegistroArticulo registro;
    return registro;
}

void LimpiarRegistro() {
    // Copied from a record kept at its defaults, so that the texts keep their buffers from one
    // line to the next instead of being freed and allocated again.
    static const RegistroArticulo kPorDefecto{};
    registroArticulo() = kPorDefecto;
}

EstadoArticulos& estadoArticulos() {
    thread_local EstadoArticulos estado;
    return estado;
}

}  // namespace ingesta
