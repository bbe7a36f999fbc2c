#pragma once

namespace dbaccess {
class Database;
}

namespace ingesta {

struct RegistroArticulo;

// Longest extra description line the touch scales take, without its trailing blanks.
inline constexpr int kLargoLineaExtra = 34;

// Stores the extra description lines of `registro` (TXT 21 to 80) in the linTxt2040 row of its
// article (COD), made when there is none, with the article's PLU and counter, and marks it for
// sending. A line longer than kLargoLineaExtra without its trailing blanks keeps its column and
// is logged ("Supera 34 caracteres Código:..."); the others are stored without trailing blanks,
// or as cut when the converter is present. Returns false when the article does not exist
// (nothing written), true when the row was saved. Database errors pass to the caller and leave
// the row unsaved.
bool GuardarTextosLargos(dbaccess::Database& db, RegistroArticulo& registro);

}  // namespace ingesta
