/*
 * Implements the C functions over ControlImportQV. A call looks up the member by dispatch
 * identifier, checks the argument count and converts the tagged C value into a Valor. It then
 * dispatches and converts the result back. Failures become a return code plus a description stored
 * in the control. Each ingesta_invoke holds an EnLlamada, which routes the thread's yields to this
 * control's callback and puts off any destruction asked for during the call.
 */
#include "ingesta/control/ingesta_abi.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/dispatch.h"
#include "ingesta/control/errores.h"
#include "ingesta/control/host_con_cesion.h"
#include "ingesta/control/var_publics.h"

// Created and freed by the host through ingesta_create and ingesta_destroy.
struct ingesta_control {
    ingesta::ControlImportQV control;
    std::string texto;  // storage of the last text result
    std::string error;
    ingesta_yield_callback alCeder = nullptr;
    void* usuario = nullptr;
    int llamadas = 0;       // calls under way on this control (nested through the callback)
    bool destruir = false;  // ingesta_destroy came during a call: destroy when it returns
};

namespace {

// A null text becomes an empty string, and an unknown tag becomes an empty Valor.
ingesta::Valor desdeC(const ingesta_value& v) {
    switch (v.type) {
        case INGESTA_BOOLEAN:
            return v.boolean != 0;
        case INGESTA_INT16:
            return v.int16;
        case INGESTA_DOUBLE:
            return v.number;
        case INGESTA_TEXT:
            return std::string(v.text != nullptr ? v.text : "");
        default:
            return {};
    }
}

void haciaC(const ingesta::Valor& v, ingesta_control& c, ingesta_value& out) {
    // The reset zeroes every field, so a Valor holding none of the four alternatives comes out as
    // INGESTA_EMPTY.
    out = ingesta_value{INGESTA_EMPTY, 0, 0, 0.0, nullptr};
    if (const auto* b = std::get_if<bool>(&v)) {
        out.type = INGESTA_BOOLEAN;
        out.boolean = *b ? 1 : 0;
    } else if (const auto* i = std::get_if<std::int16_t>(&v)) {
        out.type = INGESTA_INT16;
        out.int16 = *i;
    } else if (const auto* d = std::get_if<double>(&v)) {
        out.type = INGESTA_DOUBLE;
        out.number = *d;
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        // The copy lives in the control, so the returned pointer outlives r; the next text result
        // overwrites it.
        c.texto = *s;
        out.type = INGESTA_TEXT;
        out.text = c.texto.c_str();
    }
}

int fallo(ingesta_control& c, int codigo, std::string descripcion) {
    c.error = std::move(descripcion);
    return codigo;
}

// For the length of one call: this control's callback answers the thread's yields, and the
// control outlives the call even when the callback destroys it.
class EnLlamada {
  public:
    explicit EnLlamada(ingesta_control& c)
        : c_(c), anterior_(ingesta::FijarAlCeder([&c] {
              if (c.alCeder != nullptr && !c.destruir) c.alCeder(&c, c.usuario);
          })) {
        // The count goes up for nested calls too. Example: outer call 1, then a call from the
        // callback makes 2.
        ++c_.llamadas;
    }
    ~EnLlamada() {
        // Restoring the previous AlCeder first lets an inner call hand the outer call's callback
        // back. The delete waits for the outermost call. Example: destroy at count 2 sets
        // destruir, the inner end leaves 1, and the outer end reaches 0 and deletes.
        ingesta::FijarAlCeder(std::move(anterior_));
        if (--c_.llamadas == 0 && c_.destruir) delete &c_;
    }
    EnLlamada(const EnLlamada&) = delete;
    EnLlamada& operator=(const EnLlamada&) = delete;
    // Whether the control is gone once this call has ended.
    bool destruido() const { return c_.llamadas == 1 && c_.destruir; }

  private:
    ingesta_control& c_;
    ingesta::AlCeder anterior_;
};

int invocar(ingesta_control& c, int32_t dispid, const ingesta_value* args, size_t nargs,
            ingesta_value* result) {
    c.error.clear();
    const ingesta::Miembro* m = ingesta::BuscarMiembro(dispid);
    if (m == nullptr) return fallo(c, INGESTA_E_MEMBER, "no member with that identifier");
    // A member whose argument type is Vacio takes exactly 0 arguments, and any other takes exactly
    // 1.
    const size_t esperados = m->argumento == ingesta::TipoValor::Vacio ? 0 : 1;
    if (nargs != esperados || (nargs > 0 && args == nullptr)) {
        return fallo(c, INGESTA_E_ARGCOUNT, "wrong number of arguments");
    }
    std::vector<ingesta::Valor> argumentos;
    try {
        for (size_t i = 0; i < nargs; ++i) {
            argumentos.push_back(ingesta::ConvertirArgumento(desdeC(args[i]), m->argumento));
        }
    } catch (const std::exception& e) {
        // Conversion failures report INGESTA_E_TYPE, kept apart from failures of the member
        // itself.
        return fallo(c, INGESTA_E_TYPE, ingesta::Atrapar(e).descripcion);
    }
    try {
        ingesta::Valor r = ingesta::Invocar(c.control, dispid, argumentos);
        // The result is written only on success; on failure it keeps the empty value
        // ingesta_invoke set.
        if (result != nullptr) haciaC(r, c, *result);
        return INGESTA_OK;
    } catch (const std::exception& e) {
        return fallo(c, INGESTA_E_FAILED, ingesta::Atrapar(e).descripcion);
    } catch (...) {
        return fallo(c, INGESTA_E_FAILED, "unknown error");
    }
}

}  // namespace

extern "C" {

// The catch keeps any exception from construction from crossing the C boundary.
ingesta_control* ingesta_create(void) {
    try {
        return new ingesta_control();
    } catch (...) {
        return nullptr;
    }
}

void ingesta_destroy(ingesta_control* control) {
    if (control == nullptr) return;
    if (control->llamadas > 0) {
        control->destruir = true;  // from the callback: the call around it still uses it
        return;
    }
    delete control;
}

int ingesta_invoke(ingesta_control* control, int32_t dispid, const ingesta_value* args,
                   size_t nargs, ingesta_value* result) {
    // Clearing before the null check gives every return path a defined result.
    if (result != nullptr) *result = ingesta_value{INGESTA_EMPTY, 0, 0, 0.0, nullptr};
    if (control == nullptr) return INGESTA_E_NULL;
    EnLlamada llamada(*control);
    // destruido is read while llamada still holds the count, before its destructor may free the
    // control.
    const int codigo = invocar(*control, dispid, args, nargs, result);
    // A text result would point into the control about to be freed.
    if (llamada.destruido() && result != nullptr) {
        *result = ingesta_value{INGESTA_EMPTY, 0, 0, 0.0, nullptr};
    }
    return codigo;
}

int ingesta_set_yield_callback(ingesta_control* control, ingesta_yield_callback callback,
                               void* user) {
    if (control == nullptr) return INGESTA_E_NULL;
    // The wrapper host is installed only when a callback is first registered; later calls do
    // nothing.
    ingesta::InstalarHostConCesion();
    control->alCeder = callback;
    control->usuario = user;
    return INGESTA_OK;
}

int ingesta_import_status(const ingesta_control* control) {
    // The status is the thread's shared state, not the control's; the control only decides the -1.
    return control != nullptr ? ingesta::varPublics().Exito : -1;
}

const char* ingesta_last_error(const ingesta_control* control) {
    return control != nullptr ? control->error.c_str() : "";
}

const char* ingesta_member_name(int32_t dispid) {
    const ingesta::Miembro* m = ingesta::BuscarMiembro(dispid);
    return m != nullptr ? m->nombre.data() : nullptr;
}

}  // extern "C"
