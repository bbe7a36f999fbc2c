// The sales tables of the working database and their monthly archives. The archiver copies a
// row by the archive table's field names, so the working tables are the archive definitions
// themselves (plus indexes on the dates it selects by); the working `cliente` is the master
// data table, which holds every field of the archive's `Cliente`.

#include "schema/columns.h"

namespace schema {
namespace columns {
namespace {

// Text fields given no length take the default 255. The table's fields are 32 fixed fields, then
// the rate triples, then `factura`.
TableDef cabecera() {
    TableDef t{
        "cabecera",
        {text("NUME"),          text("SECCION"),       int16("BALANZA"),    text("VENDED"),
         text("NUMLIN"),        text("LINCAN"),        real("IMPORTE"),     text("HORA"),
         text("ONOFF"),         text("STPETIC"),       text("CODCLI"),      text("FECHA"),
         text("TYPTIC"),        text("CODBAR"),        text("RESERV1"),     text("RESERV2"),
         text("RESERV3"),       date("d_fecha"),       date("d_hora"),      int16("TIPOPAGO"),
         real("cantidadEntre"), real("cambio"),        real("totalweight"), int32("totalunits"),
         real("importe_bruto"), boolean("Cobrado"),    text("numlote"),     boolean("abonado"),
         int32("ticketabono"),  int32("ticketorigen"), boolean("abono"),    real("descuento")}};
    // `n` is a char, so `std::string("base") + n` gives "base0". The loop runs five times and
    // appends 15 Double columns, ordered `base0`, `por0`, `imp0` through `base4`, `por4`, `imp4`.
    for (char n = '0'; n <= '4'; ++n) {
        append(t, {real(std::string("base") + n), real(std::string("por") + n),
                   real(std::string("imp") + n)});
    }
    // Last field, so `cabecera` ends with 32 + 15 + 1 = 48 fields.
    append(t, {text("factura", 16)});
    return t;
}

// `DATE` is an SQL word; createTableSql brackets every name, so it is accepted as a column.
// `d_fecha` is the column salesIndexes() indexes here.
TableDef tickets() {
    return {"tickets",
            {text("DATE"),      text("HOUR"),         int16("NUMBAL"),      text("VENDOR"),
             text("NUME"),      text("NUMLIN"),       text("SECC"),         text("PLU"),
             text("CODE"),      text("ITEM"),         text("VAR"),          real("PRICE"),
             real("AMOUNT"),    real("WEIGHT"),       real("UNITS"),        text("STPETIC"),
             text("CODI_PES"),  text("LINCAN"),       int16("IVA"),         text("TYPTIC"),
             text("RESERV1"),   text("RESERV2"),      text("RESERV3"),      int16("TIPOPAGO"),
             date("d_fecha"),   date("d_hora"),       real("ivapercent"),   text("numlote"),
             real("cliente"),   text("clienteT", 15), text("factura", 16),  real("porcentaje"),
             real("descuento"), text("DPT", 4),       real("importe_bruto")}};
}

// `fecha` is the column salesIndexes() indexes for this table.
TableDef gtsecs() {
    return {"gtsecs",
            {int16("Modo"), date("fecha"), int16("codi_ident"), int16("codi_sub"),
             int16("codi_fam"), int16("tiquets"), real("operacion"), real("peso"), real("unidades"),
             real("pesetas"), int16("secc_maqui"), text("txt_fam", 30), text("txt_sub", 30)}};
}

// Every counter here is a Double except the three Integer identifiers; `fecha` is indexed.
TableDef gtvend() {
    return {"gtvend",
            {int16("Modo"),     date("fecha"),     int16("codi_ident"), int16("ident_vend"),
             text("nombre"),    real("supertot"),  real("totcance"),    real("total"),
             real("tiquets"),   real("operacion"), real("peso"),        real("cancela"),
             real("tiempo"),    real("unidad"),    real("pesetas"),     real("desembolso"),
             real("reembolso"), real("impor_neg"), real("credito"),     int16("secc_maqui")}};
}

// `codigo` is a Double here but a Long in `articulo`, and `plu` is an Integer here but a Long
// there.
TableDef gtarti() {
    return {"gtarti",
            {int16("Modo"),         date("fecha"),       int16("plu"),        text("des_plu1"),
             int16("codi_ident"),   int16("codi_sub"),   int16("codi_fam"),   real("codigo"),
             real("precio"),        real("unidades"),    real("peso"),        real("pesetas"),
             int16("tara"),         int16("caducidad"),  real("operacion"),   real("tipo_iva"),
             boolean("modificado"), int16("secc_maqui"), text("txt_fam", 30), text("txt_sub", 30)}};
}

// Unlike the other summary tables, `modo` is a Long here and is not the first field.
TableDef gtInfVen() {
    return {"gtInfVen",
            {int32("ident_vend"), int32("codi_ident"), int32("secc_maqui"), real("imporCod"),
             real("operCod"), real("imporDir"), real("operDir"), real("imporCan"), real("operCan"),
             real("imporNeg"), real("operNeg"), int32("modo"), date("fecha")}};
}

// The column names are upper case; the index names `FECHA` exactly as written.
TableDef gthora() {
    return {
        "gthora",
        {date("FECHA"), text("HORA"), int32("SECCION"), int32("EQUIPO"), int32("VENDEDOR"),
         int32("TIQUET"), int32("OPERACIONES"), int32("OPERACIONES_CAN"), int32("OPERACIONES_NEG"),
         real("IMPORTE"), real("IMPORTE_CAN"), real("IMPORTE_NEG"), real("PESO"), real("PESO_CAN"),
         real("PESO_NEG"), int32("UNIDADES"), int32("UNIDADES_CAN"), int32("UNIDADES_NEG")}};
}

// The table is named "GTVacuno", in that case, and only archiveTables(true) adds it to an archive.
// The working database gets it from salesTables() regardless.
TableDef gtVacuno() {
    return {"GTVacuno",
            {real("Ficha"), real("LNumOperaciones"), real("LNumUnidades"), real("LImporte"),
             real("LPeso"), real("VNumOperaciones"), real("VNumUnidades"), real("VImporte"),
             real("VPeso"), boolean("Bloqueo"), boolean("Total"),
             // A text, unlike the other tables' dates.
             text("Fecha", 10)}};
}

// Used only for archives. Its `cod_cli` is a Double, where the working `cliente` has a Long, and
// `data1`..`data4` differ in case from `Data1`..`Data4` there.
TableDef archiveCliente() {
    return {"Cliente",
            {real("cod_cli"), text("nom_cli"), text("data1"), text("data2"), text("data3"),
             text("data4")}};
}

}  // namespace

// The archive's `Cliente` is left out; the working copy is the master-data `cliente`.
std::vector<TableDef> salesTables() {
    return {cabecera(), tickets(), gtsecs(), gtvend(), gtarti(), gtInfVen(), gthora(), gtVacuno()};
}

// One non-unique index per table, on the date column each table is selected by.
std::vector<IndexDef> salesIndexes() {
    return {
        {"ix_cabecera_d_fecha", "cabecera", {"d_fecha"}},
        {"ix_tickets_d_fecha", "tickets", {"d_fecha"}},
        {"ix_gtsecs_fecha", "gtsecs", {"fecha"}},
        {"ix_gtvend_fecha", "gtvend", {"fecha"}},
        {"ix_gtarti_fecha", "gtarti", {"fecha"}},
        {"ix_gtInfVen_fecha", "gtInfVen", {"fecha"}},
        {"ix_gthora_FECHA", "gthora", {"FECHA"}},
        {"ix_GTVacuno_Fecha", "GTVacuno", {"Fecha"}},
    };
}

}  // namespace columns

// Built from the same functions as the working tables, so an archive's definitions match those
// tables field for field.
std::vector<dbaccess::TableDef> archiveTables(bool cattle) {
    using namespace columns;
    std::vector<TableDef> tables{cabecera(), tickets(),  gtsecs(), gtvend(),
                                 gtarti(),   gtInfVen(), gthora()};
    // Inserted before `Cliente`, so `Cliente` is always last: 8 tables without cattle, 9 with.
    if (cattle) tables.push_back(gtVacuno());
    tables.push_back(archiveCliente());
    return tables;
}

}  // namespace schema
