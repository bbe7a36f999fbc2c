// GuardarTextosLargos: the extra description lines of a record into linTxt2040.

#include <string>

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "ingesta/importararticulos/textos_largos.h"
#include "support/text.h"

namespace ingesta {

namespace {

// Stored columns are numbered from 21, so TXTExtra[0] goes to txt_21 and TXTExtra[59] to txt_80.
inline constexpr int kPrimeraLinea = 21;
inline constexpr int kLineasGuardadas = 60;  // txt_21 .. txt_80

// Each of the 60 extra lines is set only when its right-trimmed length, counted in characters,
// fits kLargoLineaExtra. A longer line leaves its column unset and only logs the article code and
// the text. When a converter is present, the untrimmed text is stored.
void EscribirLineas(dbaccess::Recordset& rs, const RegistroArticulo& r) {
    const bool conversor = varPublics().ConversorPresente;
    for (int i = 0; i < kLineasGuardadas; ++i) {
        const std::string& texto = r.TXTExtra[static_cast<std::size_t>(i)];
        const std::string_view recortado = support::trimRight(texto);
        if (support::charLength(recortado) <= kLargoLineaExtra) {
            rs.set(fmt::format("txt_{}", i + kPrimeraLinea),
                   conversor ? texto : std::string(recortado));
        } else {
            EscribirLog(fmt::format("Supera 34 caracteres Código:{} {}", r.COD.valor, recortado));
        }
    }
}

}  // namespace

// Returns false and writes nothing when the code has no row in articulo. Otherwise it copies plu
// and codi_ident into the code's linTxt2040 row, inserting that row when none exists.
bool GuardarTextosLargos(dbaccess::Database& db, RegistroArticulo& r) {
    auto articulo =
        db.openRecordset(fmt::format("SELECT * FROM articulo WHERE codigo={}", r.COD.valor));
    if (articulo->eof()) return false;
    const dbaccess::Value plu = articulo->get("plu");
    const dbaccess::Value mostrador = articulo->get("codi_ident");
    // The article recordset is closed before linTxt2040 is opened; only the two values read from
    // it are kept.
    articulo->close();

    auto lineas =
        db.openRecordset(fmt::format("SELECT * FROM linTxt2040 WHERE codigo={}", r.COD.valor));
    if (lineas->eof()) {
        lineas->addNew();
    } else {
        EditarFila(*lineas);
    }
    lineas->set("codigo", r.COD.valor);
    lineas->set("plu", plu);
    lineas->set("mostrador", mostrador);
    EscribirLineas(*lineas, r);
    lineas->set("tran_txt2", "");
    lineas->update();
    return true;
}

}  // namespace ingesta
