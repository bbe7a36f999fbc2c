// ProcesarArticulo, the end of a record: its line in the import form's list and, with
// ActivarLog, its row in `log` (price changed) or in `rechazos` (rejected).

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/fichero_resultado.h"
#include "ingesta/importararticulos/procesar_pasos.h"
#include "support/dates.h"
#include "support/numbers.h"
#include "support/text.h"

namespace ingesta::procesar {

namespace {

// Any result other than changed or unchanged shows as a rejection. A changed result shows as ALTA
// or MODIFICACION depending on p.nuevo.
std::string LineaLista(const Proceso& p, std::int16_t resultado) {
    const char* desenlace = "    RECHAZO";
    if (resultado == kResultadoCambiado) {
        desenlace = p.nuevo ? "    ALTA" : "    MODIFICACION";
    } else if (resultado == kResultadoSinCambios) {
        desenlace = "    SIN MODIFICACION";
    }
    return "Cód : " + support::formatNumber(p.r.COD.valor, "000000") +
           "    Plu : " + support::formatNumber(p.r.PLU.valor, "0000") + desenlace;
}

// The LOG text holds the date, the time, the code as six digits, the section as three, the price
// times 100 rounded to seven digits, the trimmed first text and the section again as two digits. A
// PRC of 12.5 gives 0001250.
std::string TextoLog(const RegistroArticulo& r, const support::DateTime& ahora) {
    const std::string mos3 = support::formatNumber(r.MOS.valor, "000");
    return fmt::format("LOG {},0,{},0,{},000,{},{},{},{}", support::formatDdMmYy(ahora),
                       support::formatHhMm(ahora), support::formatNumber(r.COD.valor, "000000"),
                       mos3, support::formatNumber(std::llround(r.PRC.valor * 100), "0000000"),
                       support::trim(r.TXT[0].valor), support::formatNumber(r.MOS.valor, "00"));
}

// Appends a row to the log recordset that TablaDeTraza keeps open. plu takes p.pluAnterior instead
// of the record's PLU, and fecha keeps only the date part of the current time.
void FilaLog(Proceso& p) {
    const RegistroArticulo& r = p.r;
    const support::DateTime ahora = support::DateTime::now();
    dbaccess::Recordset& log = TablaDeTraza(p.db, "log");
    log.addNew();
    log.set("Texto", TextoLog(r, ahora));
    log.set("codi_ident", r.MOS.valor);
    log.set("codi_sub", r.SUB.valor);
    log.set("codigo", r.COD.valor);
    log.set("plu", p.pluAnterior);
    log.set("precio", r.PRC.valor / 100);
    log.set("codi_Fam", r.FAM.valor);
    log.set("Caducidad", r.CAD.valor);
    log.set("tara", r.TAR.valor);
    log.set("des_plu1", r.TXT[0].valor);
    log.set("fecha", support::DateTime{ahora.year, ahora.month, ahora.day});
    // "W" for a weighed article, "U" otherwise.
    log.set("tipo_ven", p.pesado ? "W" : "U");
    log.set("comentario", "Cambio Precio");
    log.update();
}

// Appends a row to rechazos with the record's own PLU and its price divided by 100.
void FilaRechazo(Proceso& p, std::int16_t resultado) {
    const RegistroArticulo& r = p.r;
    dbaccess::Recordset& rechazos = TablaDeTraza(p.db, "rechazos");
    rechazos.addNew();
    rechazos.set("codi_ident", r.MOS.valor);
    rechazos.set("codi_sub", r.SUB.valor);
    rechazos.set("codigo", r.COD.valor);
    rechazos.set("plu", r.PLU.valor);
    rechazos.set("precio", r.PRC.valor / 100);
    rechazos.set("tipo_ven", p.pesado);
    rechazos.set("codi_Fam", r.FAM.valor);
    rechazos.set("Caducidad", r.CAD.valor);
    rechazos.set("tara", r.TAR.valor);
    rechazos.set("des_plu1", r.TXT[0].valor);
    // A rejection carries the reason of the result file; a zero price (50) has none.
    const std::string_view comentario = MotivoResultado(resultado);
    if (!comentario.empty()) rechazos.set("comentario", std::string(comentario));
    rechazos.update();
}

}  // namespace

// The list line is added only in foreground mode. With ActivarLog set, a changed result whose
// price changed gets a log row. Any result other than changed or unchanged gets a rejection row.
// An unchanged result gets neither.
void FinDeRegistro(Proceso& p, std::int16_t resultado) {
    if (!p.vp.ModoBackground) frmImportar()->Lista.addItem(LineaLista(p, resultado));
    if (!p.vp.ActivarLog) return;
    if (resultado == kResultadoCambiado && p.precioCambiado) FilaLog(p);
    if (resultado != kResultadoCambiado && resultado != kResultadoSinCambios)
        FilaRechazo(p, resultado);
}

}  // namespace ingesta::procesar
