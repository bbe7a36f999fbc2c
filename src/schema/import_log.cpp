// The tables the article import writes its trace rows into: price changes and rejections.
// Both are only appended to, so they have no index.

#include "schema/columns.h"

namespace schema::columns {
namespace {

// A description line, as wide as in `articulo`.
constexpr int kLine = 255;

TableDef log() {
    return {"log",
            {// Line 0 of the description is part of the text, which may so pass 255.
             memo("Texto"), int32("codi_ident"), int32("codi_sub"), int32("codigo"), int32("plu"),
             money("precio"), int32("codi_Fam"), int32("Caducidad"), int32("tara"),
             text("des_plu1", kLine), date("fecha"),
             // "W" or "U" here, a Boolean in `rechazos`.
             text("tipo_ven", 1), text("comentario", 50)}};
}

TableDef rechazos() {
    return {"rechazos",
            {int32("codi_ident"), int32("codi_sub"), int32("codigo"), int32("plu"), money("precio"),
             boolean("tipo_ven"), int32("codi_Fam"), int32("Caducidad"), int32("tara"),
             text("des_plu1", kLine), text("comentario", 50)}};
}

}  // namespace

std::vector<TableDef> importLogTables() {
    return {log(), rechazos()};
}

}  // namespace schema::columns
