// Master data that the fixed-file imports load and the article import reads: sections,
// families, vendors, clients, tares and cattle traceability records.

#include <string>

#include "schema/columns.h"

namespace schema::columns {
namespace {

constexpr int kMark = 50;      // transmission marks, as in the article tables
constexpr int kPicture = 255;  // a picture path, from the end of a data line

TableDef seccion() {
    return {"seccion",
            {int32("codi_ident"), int32("secc_maqui"), boolean("borrado"), int16("multiple"),
             // "GA" or "SC10": the kind of scale the section sends to.
             text("enviardatos", 10), text("tran_sec", kMark), text("tran_secSC10", kMark)}};
}

TableDef famCode() {
    TableDef t{"fam_code",
               {int32("codi_Fam"), int32("codi_ident"), int32("secc_maqui"),
                // A family name of the family file is 35 characters.
                text("txt_fam", 35), int32("posicion"), int32("Index"), text("imagen", kPicture),
                boolean("Visible"), boolean("Visible0"), boolean("Visible1"), boolean("Visible2"),
                int32("dpto")}};
    // One flag per section the family belongs to; the article import sets "dpt" & MOS.
    for (int i = 1; i <= kFamilySections; ++i)
        append(t, {boolean("dpt" + std::to_string(i))});
    return t;
}

TableDef vendedor() {
    return {
        "vendedor",
        {int16("tienda"), int16("tec_vend"), int16("codi_ident"), int16("secc_maqui"),
         int16("ident_vend"), int16("codi_vend"), text("nombre", 30), text("prog_vend", 10),
         text("tran_vend", kMark), boolean("borrado"), date("fecha"), text("imagen", kPicture)}};
}

// The client import's columns and, for the archiver's copy by field name, every field of the
// archive's `Cliente` (`data2` is written by neither tool).
TableDef cliente() {
    return {"cliente",
            {int32("cod_cli"), text("nom_cli", 100), text("Data1", 50), text("Data2"),
             text("Data3", 25), text("Data4", 20), text("adc2", 20), int16("factura"),
             real("discount"), boolean("borrado"), text("tran_cli", kMark)}};
}

TableDef tipotara() {
    return {"tipotara", {int32("tipo"), int32("valor"), text("tran_el", kMark)}};
}

TableDef fichavacuno() {
    return {"fichavacuno",
            {// The record code as text: the number read from three characters, written back.
             text("codigo", 20),
             text("Identificador", 20),
             real("codNacimiento"),
             real("codCrianza"),
             real("codSacrificio"),
             real("codDespiece"),
             real("codProduccion"),
             text("RSIsacrificio", 20),
             text("RSIdespiece", 20),
             real("Categoria"),
             real("Raza"),
             text("Lote", 20),
             text("Texto", 25),
             real("Edad"),
             text("Sexo", 1),
             real("Peso"),
             date("Fecha_Nac"),
             date("Fecha_Sac"),
             date("Fecha_Des"),
             text("tranficha", kMark)}};
}

}  // namespace

std::vector<TableDef> masterDataTables() {
    return {seccion(), famCode(), vendedor(), cliente(), tipotara(), fichavacuno()};
}

std::vector<IndexDef> masterDataIndexes() {
    return {
        {"ix_seccion_codi_ident", "seccion", {"codi_ident"}},
        {"ix_seccion_secc_maqui", "seccion", {"secc_maqui"}},
        {"ix_fam_code_codi_ident_codi_Fam", "fam_code", {"codi_ident", "codi_Fam"}},
        {"ix_fam_code_codi_Fam", "fam_code", {"codi_Fam"}},
        {"ix_vendedor_ident_vend", "vendedor", {"ident_vend"}},
        {"ix_cliente_cod_cli", "cliente", {"cod_cli"}},
        {"ix_tipotara_tipo", "tipotara", {"tipo"}},
        {"ix_fichavacuno_codigo", "fichavacuno", {"codigo"}},
    };
}

}  // namespace schema::columns
