#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmconfigurator/entradas.h"
#include "ingesta/frmconfigurator/frmconfigurator.h"
#include "ingesta/frmconfigurator/indice_campo.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "ui/host.h"

namespace ingesta {

namespace {

constexpr int kNoSePuedeInsertar = 795;

// The column a box holds as the whole number it is stored as, or false when it does not fit.
bool columna(const std::string& texto, std::int32_t& valor) {
    try {
        valor = support::toInt32(support::toDouble(texto));
        return true;
    } catch (const support::RuntimeError&) {
        return false;
    }
}

}  // namespace

void frmconfigurator::cmdnuevo_Click() {
    auto vivo = weak_from_this().lock();
    if (cmbtipo.listIndex() < 0) return;
    std::int32_t inicio = 0, fin = 0;
    if (!leerColumnas(inicio, fin)) return;
    std::int16_t indice = 0;
    if (!pedirIndice(cmbtipo.text(), indice)) return;

    entradas_.push_back({cmbtipo.text(), txtdescripcion.text(), inicio, fin, indice});
    OrdenarPorInicio(entradas_);
    llenarLista();
}

// The column checks, in order: both numeric, the end not before the start, then the place
// (columns from 1, neither end within an existing field). The checks look at the columns as
// they will be stored, so a fraction cannot round into a place that was refused.
bool frmconfigurator::leerColumnas(std::int32_t& inicio, std::int32_t& fin) {
    if (!support::isNumeric(txtinicio.text()) || !support::isNumeric(txtfin.text())) {
        avisar("Inicio y Fin deben ser numéricos");
        return false;
    }
    if (!columna(txtinicio.text(), inicio) || !columna(txtfin.text(), fin)) {
        avisar(Res(kNoSePuedeInsertar));
        return false;
    }
    if (fin < inicio) {
        avisar(varPublics().Idioma == 0 ? "El punto de inicio no puede ser mayor que el final"
                                        : Res(kNoSePuedeInsertar));
        return false;
    }
    if (!PosicionLibre(entradas_, inicio, fin)) {
        avisar(Res(kNoSePuedeInsertar));
        return false;
    }
    return true;
}

bool frmconfigurator::pedirIndice(const std::string& codigo, std::int16_t& indice) {
    const auto pregunta = PreguntaDeIndice(codigo);
    if (!pregunta) {
        indice = 0;
        return true;
    }
    const auto respuesta =
        IndiceDeRespuesta(ui::inputBox(pregunta->texto, pregunta->titulo), *pregunta);
    if (!respuesta) {
        avisar(IndiceNoValido());
        return false;
    }
    indice = *respuesta;
    return true;
}

}  // namespace ingesta
