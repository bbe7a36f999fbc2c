// The article table and the tables that hang on an article code: price ranges, long texts,
// extra description lines and scale keys.

#include <string>

#include "schema/columns.h"

namespace schema::columns {
namespace {

// Texts cut from a data line by an editable layout: as long as the old engine allowed, so
// that a wide layout field never fails on its column.
constexpr int kLayoutText = 255;
// The transmission marks the imports write: empty, "*", "-", a blank or a section number.
constexpr int kMark = 50;

TableDef articulo() {
    TableDef t{
        "articulo",
        {int32("codigo"), int32("plu"), int32("codi_ident"), int32("secc_maqui"), int32("codi_sub"),
         int32("codi_Fam"), boolean("borrado"), boolean("balenv"),
         // `precio` is always 1 (price per unit of sale); the price is `Euros`.
         int16("precio"), money("Euros"),
         // "yymmddhhmm" taken as a number exceeds 32 bits (2612071530).
         real("PRC3"), int32("Caducidad"), int32("tara"), int32("tara_envasado"), int32("Pref"),
         int32("etq"), int32("grupo_conserv"), int16("fcb"), int16("ning"), int16("tipo_iva"),
         boolean("prc100g"), boolean("onkey"), text("codi_pes", 1), text("imagen", kLayoutText),
         int32("posicion"), boolean("usatramos"), boolean("lmix"), int16("poid"),
         text("art_cb", 13), int16("art_cbtipo"), text("art_cb8", 8)}};
    // Description lines 0 to 20, in line order.
    for (int i = 1; i <= 9; ++i)
        append(t, {text("des_plu" + std::to_string(i), kLayoutText)});
    append(t, {text("des_plu0", kLayoutText), text("des_plux", kLayoutText)});
    for (int i = 11; i <= 20; ++i)
        append(t, {text("des_plu" + std::to_string(i), kLayoutText)});
    // Letter types of lines 0 to 9, in line order.
    append(t, {int16("tip_letx")});
    for (int i = 1; i <= 9; ++i)
        append(t, {int32("tip_let" + std::to_string(i))});
    append(t, {int32("tip_let0")});
    for (int i = 1; i <= 10; ++i)
        append(t, {money("tar" + std::to_string(i))});
    append(t, {text("tran_en", kMark), text("tran_el", kMark), text("tran_plu", kMark),
               text("tran_pluSC10", kMark), text("tran_texto", kMark),
               text("tran_textosc10", kMark), text("tran_tx1", kMark), text("tran_tx1SC10", kMark),
               text("tran_cb", kMark), text("tran_cbsc10", kMark), text("tran_textoel", kMark),
               // 60 blanks are written; the rest is room for the application's own marks.
               text("tran_ep", 255)});
    return t;
}

TableDef tramos() {
    return {"tramos",
            {int32("codigo"), boolean("borrado"), real("tramo1"), money("euros1"), real("precio1"),
             real("tramo2"), money("euros2"), real("precio2"), text("tran_tramo", kMark)}};
}

TableDef text15() {
    return {"text15",
            {int32("codigo"), int32("plu"), int32("mostrador"), memo("text1"),
             text("tran_txt15", kMark)}};
}

TableDef linTxt2040() {
    TableDef t{"linTxt2040", {int32("codigo"), int32("plu"), int32("mostrador")}};
    // A line is stored only when it is at most 34 characters without its trailing blanks, but
    // with the converter present it is stored with them, as wide as its layout field.
    for (int i = 21; i <= 80; ++i)
        append(t, {text("txt_" + std::to_string(i), kLayoutText)});
    append(t, {text("tran_txt2", kMark)});
    return t;
}

TableDef teclas() {
    return {"teclas",
            {int16("codi_tec"), int16("codi_ident"),
             // Null for a section key; the key import searches "isnull(numero_eqp)".
             int16("numero_eqp"), int16("Tabla"), int16("secc_eqp"), int32("codigo"), int32("plu"),
             int32("secc_maqui"), text("desc_plu", kLayoutText), text("prog_tec", 10),
             boolean("borrado"), text("tran_tec", kMark), text("tran_tecSC10", kMark)}};
}

}  // namespace

std::vector<TableDef> articleTables() {
    return {articulo(), tramos(), text15(), linTxt2040(), teclas()};
}

std::vector<IndexDef> articleIndexes() {
    return {
        {"ix_articulo_codigo", "articulo", {"codigo"}},
        // PLU lookups within a counter (withdrawal by PLU, keys) and within a scale section
        // (PLU relocation, articles left to send).
        {"ix_articulo_codi_ident_plu", "articulo", {"codi_ident", "plu"}},
        {"ix_articulo_secc_maqui_plu", "articulo", {"secc_maqui", "plu"}},
        {"ix_tramos_codigo", "tramos", {"codigo"}},
        {"ix_text15_codigo", "text15", {"codigo"}},
        {"ix_linTxt2040_codigo", "linTxt2040", {"codigo"}},
        {"ix_teclas_codigo", "teclas", {"codigo"}},
        {"ix_teclas_codi_tec_Tabla", "teclas", {"codi_tec", "Tabla"}},
    };
}

}  // namespace schema::columns
