#pragma once

#include <cstdint>
#include <string>

namespace dbaccess {
class Database;
}

namespace ingesta {

// Withdraws the article of the current record: found by its code, or by PLU and counter
// (`porPlu`), among the live rows of `db`, once the record's counter has a live section. The
// row is marked deleted with its dispatch flags emptied and listed in the import form's Lista.
// When its machine section then has no article left to send, every live section of it whose
// `multiple` is 1 gets -1 and its other kind of scale's mark emptied, and the keys of the
// article are marked deleted. With tiendamt.txt in the control folder a record without code
// takes the code of the live article with its PLU in its counter (COD of the record changes).
// `ambosSistemas` and the two options are accepted and not used.
// Database errors pass to the caller, rows written before them stay; so does a withdrawn
// article whose own section has no live row (kNoCurrentRecord, naming both).
void BajaArticulo(bool ambosSistemas, dbaccess::Database& db, bool opcion1, bool opcion2,
                  bool porPlu);

// Deletes every article and every key of `db` outright and lists each article deleted in the
// import form's Lista, in table order. Nothing else changes. Database errors pass to the caller.
void BajaTotal(dbaccess::Database& db);

// The line both list for an article: "Cód : 001234    Plu : 0056    BAJA".
std::string LineaBaja(std::int32_t codigo, std::int32_t plu);

}  // namespace ingesta
