/*
 * Host-facing dispatch for ControlImportQV. A constant table lists each member's identifier, kind
 * and argument and result types. Invocar looks up the member, derives the expected argument count
 * from its argument type, converts the single argument if there is one, and routes the call.
 * One-argument calls go to let; calls with no argument go to sinArgumento, which returns Get
 * results. The como* helpers carry out the conversion rules, and both ConvertirArgumento and let
 * use them.
 */
#include "ingesta/control/dispatch.h"

#include <array>

#include <fmt/format.h>

#include "ingesta/control/control_import_qv.h"
#include "support/numbers.h"
#include "support/runtime_error.h"

namespace ingesta {

namespace {

using C = ClaseMiembro;
using T = TipoValor;

// Kept in the order of the dispatch interface that Miembros exposes. Importar_Background is a
// Metodo but takes a Texto argument, so Invocar routes it through let. BuscarMiembro returns the
// first match, so an identifier should appear only once.
constexpr std::array kMiembros{
    Miembro{dispid::RechazarPrecioCero, "RechazarPrecioCero", C::Let, T::Booleano, T::Vacio},
    Miembro{dispid::FactorEuro, "FactorEuro", C::Let, T::Doble, T::Vacio},
    Miembro{dispid::MuestraMensajes, "MuestraMensajes", C::Let, T::Booleano, T::Vacio},
    Miembro{dispid::NumeroDecimales, "NumeroDecimales", C::Let, T::Entero16, T::Vacio},
    Miembro{dispid::MostrarFormulario, "MostrarFormulario", C::Let, T::Booleano, T::Vacio},
    Miembro{dispid::Euros, "Euros", C::Let, T::Booleano, T::Vacio},
    Miembro{dispid::ActivarLog, "ActivarLog", C::Let, T::Booleano, T::Vacio},
    Miembro{dispid::No_modWGH, "No_modWGH", C::Let, T::Booleano, T::Vacio},
    Miembro{dispid::Supermercado, "Supermercado", C::Let, T::Texto, T::Vacio},
    Miembro{dispid::FamVacuno, "FamVacuno", C::Let, T::Texto, T::Vacio},
    Miembro{dispid::EtiquetaEspecial, "EtiquetaEspecial", C::Let, T::Texto, T::Vacio},
    Miembro{dispid::PathNTQ, "PathNTQ", C::Let, T::Texto, T::Vacio},
    Miembro{dispid::PathFile, "PathFile", C::Let, T::Texto, T::Vacio},
    Miembro{dispid::PathBase, "PathBase", C::Let, T::Texto, T::Vacio},
    Miembro{dispid::Fichero, "Fichero", C::Let, T::Texto, T::Vacio},
    Miembro{dispid::activarC9COD, "activarC9COD", C::Let, T::Entero16, T::Vacio},
    Miembro{dispid::Porcentaje, "Porcentaje", C::Get, T::Vacio, T::Texto},
    Miembro{dispid::Exito, "Exito", C::Get, T::Vacio, T::Entero16},
    Miembro{dispid::version, "version", C::Get, T::Vacio, T::Texto},
    Miembro{dispid::configurar, "configurar", C::Metodo, T::Vacio, T::Vacio},
    Miembro{dispid::importar, "importar", C::Metodo, T::Vacio, T::Vacio},
    Miembro{dispid::ImportarFichaVacuno, "ImportarFichaVacuno", C::Metodo, T::Vacio, T::Vacio},
    Miembro{dispid::ImportarTramos, "ImportarTramos", C::Metodo, T::Vacio, T::Vacio},
    Miembro{dispid::CancelarImportacion, "CancelarImportacion", C::Metodo, T::Vacio, T::Vacio},
    Miembro{dispid::Importar_Background, "Importar_Background", C::Metodo, T::Texto, T::Vacio},
    Miembro{dispid::LblProgreso_Click, "LblProgreso_Click", C::Metodo, T::Vacio, T::Vacio},
    Miembro{dispid::Idioma, "Idioma", C::Let, T::Entero16, T::Vacio},
    Miembro{dispid::FamFijas, "FamFijas", C::Let, T::Booleano, T::Vacio},
    Miembro{dispid::SubFijas, "SubFijas", C::Let, T::Booleano, T::Vacio},
    Miembro{dispid::UserControl_Terminate, "UserControl_Terminate", C::Metodo, T::Vacio, T::Vacio},
};

// Error 13 is raised for every conversion that has no rule.
[[noreturn]] void noCoincide() {
    throw support::RuntimeError(support::kErrTypeMismatch, "Type mismatch");
}

double comoDoble(const Valor& v) {
    if (const auto* b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
    if (const auto* i = std::get_if<std::int16_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* s = std::get_if<std::string>(&v)) return support::toDouble(*s);
    noCoincide();
}

// Only these four exact spellings are matched here. Any other text, such as "0" or "5", goes
// through comoDoble, where a non-zero number is true.
bool comoBooleano(const Valor& v) {
    if (const auto* b = std::get_if<bool>(&v)) return *b;
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (*s == "True" || *s == "true") return true;
        if (*s == "False" || *s == "false") return false;
    }
    return comoDoble(v) != 0.0;
}

// A 16-bit value passes through unchanged. Everything else goes through comoDoble first and then
// support::toInt16, so True becomes -1.
std::int16_t comoEntero16(const Valor& v) {
    if (const auto* i = std::get_if<std::int16_t>(&v)) return *i;
    return support::toInt16(comoDoble(v));
}

// No number is turned into text: a Booleano or Entero16 passed for a Texto member raises error 13.
// The reference points into v, so v must outlive its use.
const std::string& comoTexto(const Valor& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    noCoincide();
}

}  // namespace

// For Vacio the result is monostate, whatever v holds.
Valor ConvertirArgumento(const Valor& v, TipoValor tipo) {
    switch (tipo) {
        case TipoValor::Booleano:
            return comoBooleano(v);
        case TipoValor::Entero16:
            return comoEntero16(v);
        case TipoValor::Doble:
            return comoDoble(v);
        case TipoValor::Texto:
            return comoTexto(v);
        case TipoValor::Vacio:
            break;
    }
    return {};
}

namespace {

// Invocar sends here every member whose argument is not Vacio. Any such table entry without a case
// here is accepted and ignored. The value arrives already converted, so each como* call only
// unwraps it.
void let(ControlImportQV& c, std::int32_t id, const Valor& v) {
    switch (id) {
        case dispid::RechazarPrecioCero:
            return c.RechazarPrecioCero(comoBooleano(v));
        case dispid::FactorEuro:
            return c.FactorEuro(comoDoble(v));
        case dispid::MuestraMensajes:
            return c.MuestraMensajes(comoBooleano(v));
        case dispid::NumeroDecimales:
            return c.NumeroDecimales(comoEntero16(v));
        case dispid::MostrarFormulario:
            return c.MostrarFormulario(comoBooleano(v));
        case dispid::Euros:
            return c.Euros(comoBooleano(v));
        case dispid::ActivarLog:
            return c.ActivarLog(comoBooleano(v));
        case dispid::No_modWGH:
            return c.No_modWGH(comoBooleano(v));
        case dispid::Supermercado:
            return c.Supermercado(comoTexto(v));
        case dispid::FamVacuno:
            return c.FamVacuno(comoTexto(v));
        case dispid::EtiquetaEspecial:
            return c.EtiquetaEspecial(comoTexto(v));
        case dispid::PathNTQ:
            return c.PathNTQ(comoTexto(v));
        case dispid::PathFile:
            return c.PathFile(comoTexto(v));
        case dispid::PathBase:
            return c.PathBase(comoTexto(v));
        case dispid::Fichero:
            return c.Fichero(comoTexto(v));
        case dispid::activarC9COD:
            return c.activarC9COD(comoEntero16(v));
        case dispid::Idioma:
            return c.Idioma(comoEntero16(v));
        case dispid::FamFijas:
            return c.FamFijas(comoBooleano(v));
        case dispid::SubFijas:
            return c.SubFijas(comoBooleano(v));
        case dispid::Importar_Background:
            return c.Importar_Background(comoTexto(v));
        default:
            break;
    }
}

// Get members return their value. Methods and any identifier without a case return monostate.
Valor sinArgumento(ControlImportQV& c, std::int32_t id) {
    switch (id) {
        case dispid::Porcentaje:
            return c.Porcentaje();
        case dispid::Exito:
            return c.Exito();
        case dispid::version:
            return c.version();
        case dispid::configurar:
            c.configurar();
            break;
        case dispid::importar:
            c.importar();
            break;
        case dispid::ImportarFichaVacuno:
            c.ImportarFichaVacuno();
            break;
        case dispid::ImportarTramos:
            c.ImportarTramos();
            break;
        case dispid::CancelarImportacion:
            c.CancelarImportacion();
            break;
        case dispid::LblProgreso_Click:
            c.LblProgreso_Click();
            break;
        case dispid::UserControl_Terminate:
            c.UserControl_Terminate();
            break;
        default:
            break;
    }
    return {};
}

}  // namespace

// Views the static table, so the span stays valid for the whole program.
std::span<const Miembro> Miembros() {
    return kMiembros;
}

// A linear scan over about thirty entries.
const Miembro* BuscarMiembro(std::int32_t id) {
    for (const Miembro& m : kMiembros) {
        if (m.dispid == id) return &m;
    }
    return nullptr;
}

Valor Invocar(ControlImportQV& control, std::int32_t id, std::span<const Valor> argumentos) {
    const Miembro* m = BuscarMiembro(id);
    if (m == nullptr) {
        // The identifier is printed as unsigned hex; for example, -1 shows as 0xFFFFFFFF.
        throw support::RuntimeError(
            kErrMiembroDesconocido,
            fmt::format("Object doesn't support this property or method (0x{:08X})",
                        static_cast<std::uint32_t>(id)));
    }
    // Every member takes at most one argument. For example, Importar_Background expects 1 and
    // Exito expects 0.
    const std::size_t esperados = m->argumento == TipoValor::Vacio ? 0 : 1;
    // For example, Exito called with one argument raises "Wrong number of arguments for Exito: 1
    // given, 0 expected".
    if (argumentos.size() != esperados) {
        throw support::RuntimeError(
            kErrArgumentos, fmt::format("Wrong number of arguments for {}: {} given, {} expected",
                                        m->nombre, argumentos.size(), esperados));
    }
    if (esperados == 1) {
        // The conversion runs before the member is called, so a conversion error (13 or 6) leaves
        // the setting unchanged.
        let(control, id, ConvertirArgumento(argumentos[0], m->argumento));
        return {};
    }
    return sinArgumento(control, id);
}

}  // namespace ingesta
