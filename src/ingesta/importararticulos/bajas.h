#pragma once

namespace dbaccess {
class Database;
}

namespace ingesta {

// Withdraws the article of the current record (found by its code, or by PLU and counter when
// `porPlu`): marks its row deleted and empties its dispatch flags, and lists it. `ambosSistemas`
// and the two options are accepted and not used. Database errors pass to the caller.
void BajaArticulo(bool ambosSistemas, dbaccess::Database& db, bool opcion1, bool opcion2,
                  bool porPlu);

// Deletes every article and every key of `db` and lists each article deleted. Database errors
// pass to the caller.
void BajaTotal(dbaccess::Database& db);

}  // namespace ingesta
