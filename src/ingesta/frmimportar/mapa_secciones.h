#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dbaccess {
class Database;
}

namespace ingesta {

// The live sections, as the master-data imports read them.
inline constexpr std::string_view kConsultaSecciones =
    "select distinct(codi_ident),secc_maqui from seccion where borrado=false";

// The old array's "Subscript out of range".
inline constexpr int kErrFueraDeRango = 9;

// The section map of the master-data imports: the host's section code (0 to 99, two columns of
// a data line) to the number of that section on the scales. A code without a live section maps
// to 0.
class MapaSecciones {
  public:
    static constexpr int kEntradas = 100;

    // Fills the map from kConsultaSecciones on `db`. Returns false, leaving every entry 0, when
    // the query returns no row. A live section whose code lies outside 0 to 99 is left out: no
    // two-column code names it, and it must not stop the import of every other section. Errors
    // of the query, and a scale number beyond 16 bits (6), pass on.
    bool Cargar(dbaccess::Database& db);

    // The entry of `codigo`. Throws support::RuntimeError kErrFueraDeRango outside 0 to 99 (a
    // code with a minus sign).
    std::int16_t operator[](int codigo) const;

  private:
    std::array<std::int16_t, kEntradas> entradas_{};
};

}  // namespace ingesta
