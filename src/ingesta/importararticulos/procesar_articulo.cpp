// ProcesarArticulo: one cut article record into rows of the management database. The steps
// keep the order in which the import has always taken them; each is a function of its own
// (procesar_*.cpp), this file holds the sequence and the steps before the article is looked up.

#include <bitset>
#include <string>

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "dbaccess/value.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/procesar_pasos.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {
namespace procesar {

namespace {

// A number as the trace lines show it.
std::string Texto(double valor) {
    return dbaccess::Value(valor).toString();
}

// The lowest PLU from 1 to 9999 that no live article of machine section `seccion` uses; 0 when
// all are taken. One query for the section instead of one per candidate PLU.
std::int32_t PrimerPluLibre(dbaccess::Database& db, std::int32_t seccion) {
    constexpr std::int32_t kPluMaximo = 9999;
    std::bitset<kPluMaximo + 1> usados;
    auto rs = db.openRecordset(
        fmt::format("select plu from articulo where secc_maqui={} and borrado=false", seccion));
    for (; !rs->eof(); rs->moveNext()) {
        const std::int64_t plu = rs->get("plu").toInt64();
        if (plu >= 1 && plu <= kPluMaximo) usados.set(static_cast<size_t>(plu));
    }
    for (std::int32_t n = 1; n <= kPluMaximo; ++n) {
        if (!usados.test(static_cast<size_t>(n))) return n;
    }
    return 0;
}

// Whether the article code is already in the database, positioning the recordset on its row.
bool ArticuloEncontrado(Proceso& p) {
    if (!CodigoEnLista(p.r.COD.valor)) return false;
    p.articulos.findFirst("borrado=false and codigo=" + std::to_string(p.r.COD.valor));
    // A listed code without a live row (withdrawn by another program during the import) is
    // inserted anew: editing would write over whatever row the recordset stands on.
    return !p.articulos.noMatch();
}

// Steps 8 to 20 for a record that passed the validations.
std::int16_t ArticuloValido(Proceso& p) {
    const RegistroArticulo& r = p.r;
    p.traza("precio convertido:" + Texto(r.PRC.valor / 100));
    EtiquetaEspecial(p);
    ReubicarPlu(p);
    p.traza(fmt::format("Código:{} Precio:{}", r.COD.valor, Texto(r.PRC.valor)));
    if (ArticuloEncontrado(p)) {
        ArticuloExistente(p);
    } else if (const std::int16_t rechazo = ArticuloNuevo(p); rechazo != 0) {
        return rechazo;
    }
    return p.cambiado || p.tramosCambiados ? kResultadoCambiado : kResultadoSinCambios;
}

std::int16_t Procesar(Proceso& p) {
    ValoresPorDefecto(p.r);
    p.pesado = EsPesado(p.r, p.marcas.plrm);
    p.usaTramos = UsaTramos(p.r);
    CompletarCodigoBarras(p);
    std::int16_t resultado = Validar(p);
    if (resultado == 0) resultado = ArticuloValido(p);
    TextoLargo(p);
    FinDeRegistro(p, resultado);
    return resultado;
}

// After an error the driver may go on with the next record on the same recordset: a half
// written row must not stay pending there.
void Abandonar(dbaccess::Recordset& rs) noexcept {
    try {
        if (rs.isOpen() && rs.editMode() != dbaccess::EditMode::None) rs.cancelUpdate();
    } catch (...) {
        // The recordset is unusable anyway; the original error is the one to report.
    }
}

}  // namespace

void ValoresPorDefecto(RegistroArticulo& r) {
    if (r.PRC.valor == -1) r.PRC.valor = 0;
    for (Dato<std::int32_t>* d : {&r.CAD, &r.TAR, &r.SUB, &r.PRE, &r.ETQ, &r.GPC}) {
        if (d->valor == -1) d->valor = 0;
    }
    // A family the lookup loaded is the stored one: an adicional.dat line that does not carry
    // the family must not move the article to family 1.
    if (r.FAM.valor == -1 || (!r.FAM.dado && !r.consultado)) r.FAM.valor = 1;
    if (r.MOS.valor == 0) r.MOS.valor = 1;
}

bool EsPesado(const RegistroArticulo& r, bool plrm) {
    const std::string& w = r.WGH.valor;
    if (plrm) return w == "1";
    return w == "0" || w == "P" || w == "W";
}

bool UsaTramos(const RegistroArticulo& r) {
    return !(r.PRC1.valor == 0 && r.PRC2.valor == 0 && r.TRM1.valor == 0 && r.TRM2.valor == 0);
}

// Host files do carry such codes (internal codes with a letter); one of them must not stop
// the file.
void CompletarCodigoBarras(Proceso& p) {
    std::string& cba = p.r.CBA.valor;
    cba = std::string(support::trim(cba));
    if (support::charLength(cba) != 12) return;
    try {
        cba += static_cast<char>('0' + support::eanCheckDigit(cba));
    } catch (const support::RuntimeError&) {
        p.codigoBarrasInservible = true;
        p.traza(
            fmt::format("Código de barras '{}' del artículo {} sin dígito de control: no se "
                        "graba",
                        cba, p.r.COD.valor));
    }
}

std::int16_t Validar(const Proceso& p) {
    const RegistroArticulo& r = p.r;
    const VarPublics& vp = p.vp;
    if (!p.estado.ahorramas && r.PRC.valor == 0 && vp.RechazarPrecioCero &&
        !support::equalsNoCase(vp.Fichero, "baletl.dat"))
        return kResultadoPrecioCero;
    const std::int32_t plu = r.PLU.valor;
    if (vp.SUPECO && (plu < 1000 || plu > 9999)) return kResultadoSinCodigo;
    if (vp.SUPECO && plu >= 2000 && plu <= 2999) return kResultadoSinCodigo;
    if (vp.activarC9COD != 0 && plu > 6999) return kResultadoSinCodigo;
    if (r.COD.valor == 0) return kResultadoSinCambios;
    if (vp.activarC9COD != 0 && r.MOS.valor > 1) return kResultadoSinMostrador;
    if (r.MER.valor > 99 || r.NPR.valor > 99) return kResultadoDatosIncorrectos;
    return 0;
}

void EtiquetaEspecial(Proceso& p) {
    if (support::val(p.vp.FamVacuno) == p.r.FAM.valor)
        p.r.ETQ.valor = support::toInt32(support::val(p.vp.EtiquetaEspecial));
}

void ReubicarPlu(Proceso& p) {
    const RegistroArticulo& r = p.r;
    if (!p.marcas.hiper || r.PLU.valor == 0) return;
    const std::int32_t seccion = SeccionMaquina(r.MOS.valor);
    auto otro = p.db.openRecordset(fmt::format(
        "select * from articulo where secc_maqui={} and plu={} and codigo<>{} and borrado=false",
        seccion, r.PLU.valor, r.COD.valor));
    if (otro->eof()) return;
    const std::int32_t libre = PrimerPluLibre(p.db, seccion);
    Editar(p, *otro);
    otro->set("plu", libre);
    otro->set("PRC3", p.Sello());
    MarcarEnvio(*otro, Envio::Reubicado);
    otro->update();
}

}  // namespace procesar

std::int16_t ProcesarArticulo(dbaccess::Database& db, dbaccess::Recordset& articulos) {
    if (!estadoArticulos().listasCargadas) CargarListas(db);
    procesar::Proceso p(db, articulos);
    try {
        return procesar::Procesar(p);
    } catch (...) {
        procesar::Abandonar(articulos);
        throw;
    }
}

}  // namespace ingesta
