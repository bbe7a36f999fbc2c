#pragma once

namespace dbaccess {
class Database;
}

namespace ingesta {

struct RegistroArticulo;

// Stores the extra description lines of `registro` (TXT 21 to 80) in linTxt2040 for its
// article. Returns false when the article does not exist. Database errors pass to the caller.
bool GuardarTextosLargos(dbaccess::Database& db, RegistroArticulo& registro);

}  // namespace ingesta
