// What the steps of ProcesarArticulo share: the per-record state, column names, transmission
// marks, edit mode and the barcode columns.

#include <array>
#include <ctime>
#include <string>

#include <fmt/format.h>

#include "dbaccess/error.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/procesar_pasos.h"
#include "support/dates.h"
#include "support/text.h"

namespace ingesta::procesar {

// Each reference is bound to the state its accessor returns, so every step reads and edits the
// same record and settings; only the flags in Proceso belong to this call alone.
Proceso::Proceso(dbaccess::Database& base, dbaccess::Recordset& rsArticulos)
    : db(base),
      articulos(rsArticulos),
      r(registroArticulo()),
      vp(varPublics()),
      estado(estadoArticulos()),
      marcas(listasImportacion().marcadores),
      traza(listasImportacion().traza) {}

// Reading the local time and formatting it cost as much as the rest of a record's columns; the
// stamp changes once a minute, so it is made again only when the second has changed.
double Proceso::Sello() {
    // These are shared by every Proceso on the thread; -1 makes the first call read the clock.
    thread_local std::time_t segundo = -1;
    thread_local double sello = 0;
    // Once this record has a stamp it keeps it, so every row one record writes carries the same
    // PRC3, even if the second ticks in the meantime.
    if (!sello_) {
        const std::time_t ahora = std::time(nullptr);
        if (ahora != segundo) {
            segundo = ahora;
            sello = std::stod(support::stampYyMmDdHhMm(support::DateTime::now()));
        }
        sello_ = sello;
    }
    return *sello_;
}

const char* ColumnaTexto(int linea) {
    static constexpr std::array<const char*, kLineasColumna> kColumnas{
        "des_plu1",  "des_plu2",  "des_plu3",  "des_plu4",  "des_plu5",  "des_plu6",  "des_plu7",
        "des_plu8",  "des_plu9",  "des_plu0",  "des_plux",  "des_plu11", "des_plu12", "des_plu13",
        "des_plu14", "des_plu15", "des_plu16", "des_plu17", "des_plu18", "des_plu19", "des_plu20"};
    // at() throws std::out_of_range for a line outside 0-20 instead of reading past the table.
    return kColumnas.at(static_cast<size_t>(linea));
}

const char* ColumnaTipoLetra(int indice) {
    static constexpr std::array<const char*, kTiposColumna> kColumnas{
        "tip_let1", "tip_let2", "tip_let3", "tip_let4", "tip_let5",
        "tip_let6", "tip_let7", "tip_let8", "tip_let9", "tip_let0"};
    // at() throws std::out_of_range for an index outside 0-9.
    return kColumnas.at(static_cast<size_t>(indice));
}

std::optional<bool> TeclaActiva(const RegistroArticulo& r) {
    // An absent ONKEY counts as on. ONKEY 2, for example, gives nullopt, and callers then leave
    // onkey unwritten.
    if (!r.ONKEY.dado || r.ONKEY.valor == 1) return true;
    if (r.ONKEY.valor == 0) return false;
    return std::nullopt;
}

void MarcarEnvio(dbaccess::Recordset& rs, Envio envio) {
    static constexpr std::array<const char*, 10> kMarcas{
        "tran_en",        "tran_el",  "tran_plu",     "tran_pluSC10", "tran_texto",
        "tran_textosc10", "tran_tx1", "tran_tx1SC10", "tran_cb",      "tran_cbsc10"};
    // The ten marks are cleared for every kind of send before the columns that depend on the kind.
    for (const char* marca : kMarcas)
        rs.set(marca, "");
    // A new row returns before tran_ep, so it never gets the 60 blanks.
    if (envio == Envio::Nuevo) {
        rs.set("tran_textoel", "*");
        return;
    }
    if (envio == Envio::Reubicado) rs.set("tran_textoel", "");
    rs.set("tran_ep", std::string(60, ' '));
}

void Editar(Proceso& p, dbaccess::Recordset& rs) {
    p.traza.volcar();
    // The second EditarRegistro runs only when the first returns false, which gives one retry on a
    // row another user changed.
    if (EditarRegistro(rs) || EditarRegistro(rs)) return;
    throw dbaccess::DbError(dbaccess::kRowChanged,
                            fmt::format("Article {}: a row it writes was changed twice by another "
                                        "user while it was being read",
                                        p.r.COD.valor));
}

std::string CodigoBarrasGuardado(const std::string& cba) {
    const size_t largo = support::charLength(cba);
    // A 10-character code gets three zeros: "1234567890" becomes "0001234567890". A 5-character
    // code pads to 8, also with three zeros. Lengths 1-3 or above 13 stay as read.
    if (largo >= 9 && largo <= 13) return std::string(13 - largo, '0') + cba;
    if (largo >= 4 && largo <= 8) return std::string(8 - largo, '0') + cba;
    return cba;
}

void EscribirCodigoBarras(Proceso& p, dbaccess::Recordset& rs) {
    const std::string& cba = p.r.CBA.valor;
    const size_t largo = support::charLength(cba);
    // The code is traced before the usability check, so an unusable code still shows in the trace.
    p.traza(fmt::format("CB:{} Len:{}", cba, largo));
    if (p.codigoBarrasInservible) return;
    // The other form's column is cleared, so only one barcode column stays filled and art_cbtipo
    // says which one.
    if (largo >= 9 && largo <= 13) {
        const std::string cb13 = CodigoBarrasGuardado(cba);
        rs.set("art_cb", cb13);
        rs.set("art_cbtipo", 2);
        rs.set("art_cb8", "");
        p.traza(cb13);
    } else if (largo >= 4 && largo <= 8) {
        const std::string cb8 = CodigoBarrasGuardado(cba);
        rs.set("art_cb", "");
        rs.set("art_cb8", cb8);
        rs.set("art_cbtipo", 1);
        p.traza(cb8);
    }
}

bool CodigoBarrasCambiado(const Proceso& p, const dbaccess::Recordset& rs) {
    // A CBA that was not given or is unusable never counts as a change, matching
    // EscribirCodigoBarras, which would not write it.
    if (!p.r.CBA.dado || p.codigoBarrasInservible) return false;
    // The stored code carries the zeros the rule put in front; the one read does not yet.
    const std::string cba = CodigoBarrasGuardado(p.r.CBA.valor);
    // art_cbtipo picks the column to compare. A read "12345" is compared as "00012345" against
    // art_cb8. Any other type counts as no change.
    switch (rs.get("art_cbtipo").toLong()) {
        case 2:
            return rs.get("art_cb").toString() != cba;
        case 1:
            return rs.get("art_cb8").toString() != cba;
        default:
            return false;
    }
}

}  // namespace ingesta::procesar
