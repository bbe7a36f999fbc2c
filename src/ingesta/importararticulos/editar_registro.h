#pragma once

namespace dbaccess {
class Recordset;
}

namespace ingesta {

// How often EditarRegistro tries again after an error other than a row change or a lock before
// it passes the error on.
inline constexpr int kIntentosErrorCritico = 5;

// Puts the current row of `rs` into edit mode, waiting out locks held by other users of the
// database. Returns true when the row is in edit mode, false when another user changed the row
// since it was read (3197; the recordset has then read the fresh row). While the row is locked
// (3260) it sleeps 10 ms and tries again, for as long as the lock lasts. Any other error is
// logged as "Critical error while updating recordset" and retried; after kIntentosErrorCritico
// such failures in a row the last error is thrown.
bool EditarRegistro(dbaccess::Recordset& rs);

// EditarRegistro, and once more when another user had changed the row: the fresh row is read by
// then, so what the caller writes lands on the row as it is now stored. A second change in
// between throws dbaccess::DbError kRowChanged.
void EditarFila(dbaccess::Recordset& rs);

}  // namespace ingesta
