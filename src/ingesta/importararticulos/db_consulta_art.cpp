// DB_consulta_Art: the stored values of an article into the current record, in column order.

#include <cmath>
#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/db_consulta_art.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ingesta/importararticulos/procesar_pasos.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {

namespace {

using dbaccess::Recordset;
using dbaccess::Value;

// One column into its field. Every column is a statement of its own that may fail alone: a
// Null, or a value the field cannot hold, leaves the field as it was.
template <typename Poner>
void Copiar(const Recordset& rs, std::string_view columna, Poner poner) {
    try {
        const Value v = rs.get(columna);
        if (!v.isNull()) poner(v);
    } catch (const support::RuntimeError&) {
        // The field keeps the value it had; the next column is read all the same.
    }
}

void Entero(const Recordset& rs, std::string_view columna, Dato<std::int32_t>& d) {
    Copiar(rs, columna, [&](const Value& v) { d.valor = static_cast<std::int32_t>(v.toLong()); });
}

void Corto(const Recordset& rs, std::string_view columna, Dato<std::int16_t>& d) {
    Copiar(rs, columna, [&](const Value& v) { d.valor = static_cast<std::int16_t>(v.toInt()); });
}

void Texto(const Recordset& rs, std::string_view columna, Dato<std::string>& d) {
    Copiar(rs, columna, [&](const Value& v) { d.valor = v.toString(); });
}

// An article without barcode has none in the record either.
void CodigoBarras(const Recordset& rs, RegistroArticulo& r) {
    try {
        r.CBA.valor = std::string(support::trim(rs.get("art_cb").toString()));
    } catch (const support::RuntimeError&) {
        // As any other column that does not read.
    }
}

// The record keeps prices in hundredths and range limits in thousandths, as the data files
// carry them; record processing divides them again when it writes the row back.
double Centesimas(const Value& v) {
    return std::nearbyint(v.toDouble() * 10000.0) / 100.0;
}

std::int32_t Milesimas(const Value& v) {
    return support::toInt32(v.toDouble() * 1000.0);
}

void CopiarArticulo(const Recordset& rs, RegistroArticulo& r) {
    Entero(rs, "plu", r.PLU);
    Entero(rs, "codi_ident", r.MOS);
    Entero(rs, "codi_fam", r.FAM);
    Entero(rs, "codi_sub", r.SUB);
    Entero(rs, "caducidad", r.CAD);
    Entero(rs, "Pref", r.PRE);
    Entero(rs, "tara", r.TAR);
    Copiar(rs, "prc100g", [&](const Value& v) { r.PRC100.valor = v.toBool(); });
    Entero(rs, "grupo_conserv", r.GPC);
    Corto(rs, "tipo_iva", r.IVA);
    Corto(rs, "fcb", r.MER);
    Corto(rs, "ning", r.NPR);
    Entero(rs, "etq", r.ETQ);
    CodigoBarras(rs, r);
    Texto(rs, "codi_pes", r.WGH);
    Copiar(rs, "euros", [&](const Value& v) { r.PRC.valor = Centesimas(v); });
    for (int i = 0; i < procesar::kLineasColumna; ++i)
        Texto(rs, procesar::ColumnaTexto(i), r.TXT[static_cast<std::size_t>(i)]);
    for (int i = 0; i < procesar::kTiposColumna; ++i)
        Entero(rs, procesar::ColumnaTipoLetra(i), r.TLT[static_cast<std::size_t>(i)]);
}

void CopiarTramos(dbaccess::Database& db, std::int32_t codigo, RegistroArticulo& r) {
    auto rs = db.openRecordset(
        fmt::format("select * from tramos where borrado=false and codigo={}", codigo));
    if (rs->eof()) return;
    Copiar(*rs, "tramo1", [&](const Value& v) { r.TRM1.valor = Milesimas(v); });
    Copiar(*rs, "tramo2", [&](const Value& v) { r.TRM2.valor = Milesimas(v); });
    Copiar(*rs, "euros1", [&](const Value& v) { r.PRC1.valor = Centesimas(v); });
    Copiar(*rs, "euros2", [&](const Value& v) { r.PRC2.valor = Centesimas(v); });
}

std::unique_ptr<Recordset> AbrirArticulo(dbaccess::Database& db, std::int32_t codigo) {
    try {
        return db.openRecordset(fmt::format("select * from articulo where codigo={}", codigo));
    } catch (const support::RuntimeError& e) {
        EscribirLog(fmt::format("Error en: DB_consulta_Art:{} Descripción:{}", e.number(),
                                e.description()));
        throw;
    }
}

}  // namespace

bool DB_consulta_Art(std::int32_t codigo) {
    std::unique_ptr<dbaccess::Database> propia;
    dbaccess::Database* db = estadoArticulos().base;
    if (db == nullptr) {
        propia = dbaccess::Database::open(varPublics().PathBase);
        db = propia.get();
    }
    auto rs = AbrirArticulo(*db, codigo);
    if (rs->eof()) return false;
    RegistroArticulo& r = registroArticulo();
    r.consultado = true;
    CopiarArticulo(*rs, r);
    r.TRM1.valor = r.TRM2.valor = 0;
    r.PRC1.valor = r.PRC2.valor = 0;
    Copiar(*rs, "lmix", [&](const Value& v) { r.lmix = v.toBool(); });
    Copiar(*rs, "poid", [&](const Value& v) { r.poid = static_cast<std::int16_t>(v.toInt()); });
    bool usaTramos = false;
    Copiar(*rs, "usatramos", [&](const Value& v) { usaTramos = v.toBool(); });
    if (usaTramos) {
        try {
            CopiarTramos(*db, codigo, r);
        } catch (const support::RuntimeError&) {
            // As every statement after the article was read: the ranges stay at 0.
        }
    }
    return true;
}

}  // namespace ingesta
