/*
 * Reads lines in fixed-size batches, stopping early at the end of the file or at the first line
 * that fails to decode.
 */
#include "ingesta/importararticulos/lote_lineas.h"

#include "support/runtime_error.h"

namespace ingesta {

bool LeerLote(support::LineReader& fichero, std::size_t maximo, std::vector<std::string>& lote,
              std::optional<std::string>& errorLectura) {
    lote.resize(maximo);
    for (std::size_t i = 0; i < maximo; ++i) {
        try {
            if (!fichero.next(lote[i])) {
                lote.resize(i);
                return true;
            }
        } catch (const support::RuntimeError& e) {
            errorLectura = e.description();
            lote.resize(i);
            return true;
        }
    }
    // A full batch returns false even when the file ends exactly there; the next call then returns
    // true with an empty batch.
    return false;
}

}  // namespace ingesta
