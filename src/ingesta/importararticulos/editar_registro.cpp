/*
 * Puts a recordset row into edit mode while other users work on the database. EditarRegistro
 * retries locks without limit and other errors a bounded number of times. EditarFila calls it a
 * second time when the first call found the row changed.
 */
#include "ingesta/importararticulos/editar_registro.h"

#include "dbaccess/error.h"
#include "dbaccess/recordset.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "support/sleep.h"

namespace ingesta {

bool EditarRegistro(dbaccess::Recordset& rs) {
    int fallos = 0;
    for (;;) {
        try {
            rs.edit();
            return true;
        } catch (const support::RuntimeError& e) {
            if (e.number() == dbaccess::kRowChanged) return false;
            if (e.number() == dbaccess::kRowLocked) {
                // Lock waits do not count toward kIntentosErrorCritico, so a lock that is never
                // released keeps this loop waiting.
                support::sleepMilliseconds(10);
                continue;
            }
            EscribirLog("Critical error while updating recordset");
            // Retrying forever would hang the import on a recordset that can never edit.
            if (++fallos >= kIntentosErrorCritico) throw;
        }
    }
}

void EditarFila(dbaccess::Recordset& rs) {
    // The second call runs only when the first returned false. An error thrown by either call
    // passes straight on.
    if (EditarRegistro(rs) || EditarRegistro(rs)) return;
    throw dbaccess::DbError(dbaccess::kRowChanged,
                            "The row was changed twice by another user while it was being read");
}

}  // namespace ingesta
