/*
 * Turns a caught exception into a number and description; only support::RuntimeError supplies a
 * number, others get 0.
 */
#include "ingesta/control/errores.h"

#include "support/runtime_error.h"

namespace ingesta {

ErrorAtrapado Atrapar(const std::exception& e) {
    if (const auto* r = dynamic_cast<const support::RuntimeError*>(&e)) {
        return {r->number(), r->description()};
    }
    return {0, e.what()};
}

}  // namespace ingesta
