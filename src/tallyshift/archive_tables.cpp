/*
 * Describes the tables of a monthly archive. Each builder returns a TableDef holding the table's
 * name and its fields in order, each field as a name, a dbaccess field type and, on some text
 * fields, a third number. archiveTables gathers the builders' results into the list CreateArchive
 * walks, and DefineTable hands each one to the database. The builders share no state and may be
 * called in any order; only archiveTables fixes the order of the tables.
 */
#include "tallyshift/archive_tables.h"

namespace tallyshift {
namespace {

using dbaccess::FieldDef;
using dbaccess::FieldType;
using dbaccess::TableDef;

// Short names for the dbaccess types keep each field entry to a name and a type. A third number
// appears only on text fields.
constexpr FieldType kText = FieldType::Text;
constexpr FieldType kInteger = FieldType::Integer;
constexpr FieldType kLong = FieldType::Long;
constexpr FieldType kDouble = FieldType::Double;
constexpr FieldType kDate = FieldType::Date;
constexpr FieldType kBoolean = FieldType::Boolean;

// cabecera holds the day twice: FECHA and HORA as text, d_fecha and d_hora as dates. Its rows are
// selected by D_FECHA (see historyTables). base0 to imp4 are five groups of three doubles in a
// fixed order, and factura is the only field given a number.
TableDef cabecera() {
    return {"cabecera",
            {{"NUME", kText},
             {"SECCION", kText},
             {"BALANZA", kInteger},
             {"VENDED", kText},
             {"NUMLIN", kText},
             {"LINCAN", kText},
             {"IMPORTE", kDouble},
             {"HORA", kText},
             {"ONOFF", kText},
             {"STPETIC", kText},
             {"CODCLI", kText},
             {"FECHA", kText},
             {"TYPTIC", kText},
             {"CODBAR", kText},
             {"RESERV1", kText},
             {"RESERV2", kText},
             {"RESERV3", kText},
             {"d_fecha", kDate},
             {"d_hora", kDate},
             {"TIPOPAGO", kInteger},
             {"cantidadEntre", kDouble},
             {"cambio", kDouble},
             {"totalweight", kDouble},
             {"totalunits", kLong},
             {"importe_bruto", kDouble},
             {"Cobrado", kBoolean},
             {"numlote", kText},
             {"abonado", kBoolean},
             {"ticketabono", kLong},
             {"ticketorigen", kLong},
             {"abono", kBoolean},
             {"descuento", kDouble},
             {"base0", kDouble},
             {"por0", kDouble},
             {"imp0", kDouble},
             {"base1", kDouble},
             {"por1", kDouble},
             {"imp1", kDouble},
             {"base2", kDouble},
             {"por2", kDouble},
             {"imp2", kDouble},
             {"base3", kDouble},
             {"por3", kDouble},
             {"imp3", kDouble},
             {"base4", kDouble},
             {"por4", kDouble},
             {"imp4", kDouble},
             {"factura", kText, 16}}};
}

// tickets is also selected by D_FECHA. clienteT, factura and DPT are its only fields with a
// number; the others take FieldDef's default.
TableDef tickets() {
    return {"tickets",
            {{"DATE", kText},
             {"HOUR", kText},
             {"NUMBAL", kInteger},
             {"VENDOR", kText},
             {"NUME", kText},
             {"NUMLIN", kText},
             {"SECC", kText},
             {"PLU", kText},
             {"CODE", kText},
             {"ITEM", kText},
             {"VAR", kText},
             {"PRICE", kDouble},
             {"AMOUNT", kDouble},
             {"WEIGHT", kDouble},
             {"UNITS", kDouble},
             {"STPETIC", kText},
             {"CODI_PES", kText},
             {"LINCAN", kText},
             {"IVA", kInteger},
             {"TYPTIC", kText},
             {"RESERV1", kText},
             {"RESERV2", kText},
             {"RESERV3", kText},
             {"TIPOPAGO", kInteger},
             {"d_fecha", kDate},
             {"d_hora", kDate},
             {"ivapercent", kDouble},
             {"numlote", kText},
             {"cliente", kDouble},
             {"clienteT", kText, 15},
             {"factura", kText, 16},
             {"porcentaje", kDouble},
             {"descuento", kDouble},
             {"DPT", kText, 4},
             {"importe_bruto", kDouble}}};
}

// The day, fecha, is a date, which the selection compares with a #mm/dd/yyyy# literal from
// jetDate. txt_fam and txt_sub get 30, as in gtarti.
TableDef gtsecs() {
    return {"gtsecs",
            {{"Modo", kInteger},
             {"fecha", kDate},
             {"codi_ident", kInteger},
             {"codi_sub", kInteger},
             {"codi_fam", kInteger},
             {"tiquets", kInteger},
             {"operacion", kDouble},
             {"peso", kDouble},
             {"unidades", kDouble},
             {"pesetas", kDouble},
             {"secc_maqui", kInteger},
             {"txt_fam", kText, 30},
             {"txt_sub", kText, 30}}};
}

// Three fields per source line; the field order reads left to right, then down.
TableDef gtvend() {
    return {"gtvend", {{"Modo", kInteger},       {"fecha", kDate},        {"codi_ident", kInteger},
                       {"ident_vend", kInteger}, {"nombre", kText},       {"supertot", kDouble},
                       {"totcance", kDouble},    {"total", kDouble},      {"tiquets", kDouble},
                       {"operacion", kDouble},   {"peso", kDouble},       {"cancela", kDouble},
                       {"tiempo", kDouble},      {"unidad", kDouble},     {"pesetas", kDouble},
                       {"desembolso", kDouble},  {"reembolso", kDouble},  {"impor_neg", kDouble},
                       {"credito", kDouble},     {"secc_maqui", kInteger}}};
}

TableDef gtarti() {
    return {"gtarti", {{"Modo", kInteger},     {"fecha", kDate},         {"plu", kInteger},
                       {"des_plu1", kText},    {"codi_ident", kInteger}, {"codi_sub", kInteger},
                       {"codi_fam", kInteger}, {"codigo", kDouble},      {"precio", kDouble},
                       {"unidades", kDouble},  {"peso", kDouble},        {"pesetas", kDouble},
                       {"tara", kInteger},     {"caducidad", kInteger},  {"operacion", kDouble},
                       {"tipo_iva", kDouble},  {"modificado", kBoolean}, {"secc_maqui", kInteger},
                       {"txt_fam", kText, 30}, {"txt_sub", kText, 30}}};
}

// Identifiers and modo are kLong here, while gtvend declares ident_vend and codi_ident as
// kInteger. Each table's types stand on their own.
TableDef gtInfVen() {
    return {"gtInfVen",
            {{"ident_vend", kLong},
             {"codi_ident", kLong},
             {"secc_maqui", kLong},
             {"imporCod", kDouble},
             {"operCod", kDouble},
             {"imporDir", kDouble},
             {"operDir", kDouble},
             {"imporCan", kDouble},
             {"operCan", kDouble},
             {"imporNeg", kDouble},
             {"operNeg", kDouble},
             {"modo", kLong},
             {"fecha", kDate}}};
}

TableDef gthora() {
    return {"gthora",
            {{"FECHA", kDate},
             {"HORA", kText},
             {"SECCION", kLong},
             {"EQUIPO", kLong},
             {"VENDEDOR", kLong},
             {"TIQUET", kLong},
             {"OPERACIONES", kLong},
             {"OPERACIONES_CAN", kLong},
             {"OPERACIONES_NEG", kLong},
             {"IMPORTE", kDouble},
             {"IMPORTE_CAN", kDouble},
             {"IMPORTE_NEG", kDouble},
             {"PESO", kDouble},
             {"PESO_CAN", kDouble},
             {"PESO_NEG", kDouble},
             {"UNIDADES", kLong},
             {"UNIDADES_CAN", kLong},
             {"UNIDADES_NEG", kLong}}};
}

// Only cattle archives define this table. Its Fecha is kText with 10, not kDate, so the selection
// goes through dayExpression, which rewrites a dd/mm/yyyy value as yyyy-mm-dd before comparing it
// with a yyyy-mm-dd literal.
TableDef gtVacuno() {
    return {"GTVacuno",
            {{"Ficha", kDouble},
             {"LNumOperaciones", kDouble},
             {"LNumUnidades", kDouble},
             {"LImporte", kDouble},
             {"LPeso", kDouble},
             {"VNumOperaciones", kDouble},
             {"VNumUnidades", kDouble},
             {"VImporte", kDouble},
             {"VPeso", kDouble},
             {"Bloqueo", kBoolean},
             {"Total", kBoolean},
             {"Fecha", kText, 10}}};
}

// Every archive gets this table, and it has no day column. CopyRun matches it to "cliente" in any
// letter case. It empties the table inside the run's transaction and refills it with the whole
// working table, whose rows stay in place.
TableDef cliente() {
    return {"Cliente",
            {{"cod_cli", kDouble},
             {"nom_cli", kText},
             {"data1", kText},
             {"data2", kText},
             {"data3", kText},
             {"data4", kText}}};
}

}  // namespace

// Without cattle the list holds eight tables, with cattle nine. GTVacuno is pushed before
// cliente(), so Cliente is last either way.
std::vector<TableDef> archiveTables(bool cattle) {
    std::vector<TableDef> tables{cabecera(), tickets(),  gtsecs(), gtvend(),
                                 gtarti(),   gtInfVen(), gthora()};
    if (cattle) tables.push_back(gtVacuno());
    tables.push_back(cliente());
    return tables;
}

// CreateArchive calls this for each table on the ".nuevo" database it is building. A throw here
// makes it close and delete that file.
void DefineTable(dbaccess::Database& archive, const TableDef& table) {
    archive.createTable(table);
}

}  // namespace tallyshift
