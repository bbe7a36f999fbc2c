// ProcesarArticulo, the new article: the row inserted into `articulo` with its range, tariffs
// and family.

#include <optional>
#include <string>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/procesar_pasos.h"
#include "support/text.h"

namespace ingesta::procesar {

namespace {

// Every column is written whether or not the record gave it, so the values left by
// ValoresPorDefecto reach the new row. onkey stays unset when ONKEY is neither 0 nor 1.
void EscribirColumnas(Proceso& p, dbaccess::Recordset& rs) {
    const RegistroArticulo& r = p.r;
    if (const auto activa = TeclaActiva(r)) rs.set("onkey", *activa);
    rs.set("PRC3", p.Sello());
    MarcarEnvio(rs, Envio::Nuevo);
    rs.set("tipo_iva", r.IVA.valor);
    rs.set("codigo", r.COD.valor);
    rs.set("plu", r.PLU.valor);
    rs.set("codi_ident", r.MOS.valor);
    rs.set("pref", r.PRE.valor);
    rs.set("etq", r.ETQ.valor);
    rs.set("grupo_conserv", r.GPC.valor);
    rs.set("fcb", r.MER.valor);
    rs.set("ning", r.NPR.valor);
    rs.set("tip_letx", 0);
    rs.set("prc100g", r.PRC100.valor);
    rs.set("secc_maqui", r.MOS.valor);
    rs.set("imagen", r.IMAGE.dado ? std::string(support::trim(r.IMAGE.valor)) : std::string());
    rs.set("posicion", p.vp.famplu ? r.PLU.valor : 0);
    // Nothing is written for an unusable code or for a length outside 4-13.
    EscribirCodigoBarras(p, rs);
    rs.set("codi_sub", r.SUB.valor);
    rs.set("codi_Fam", r.FAM.valor);
    rs.set("precio", 1);
    rs.set("Euros", r.PRC.valor / 100);
    rs.set("Caducidad", r.CAD.valor);
    rs.set("tara", r.TAR.valor);
    rs.set("tara_envasado", r.TAR.valor);
    rs.set("codi_pes", p.pesado ? "W" : "U");
}

void EscribirTextos(Proceso& p, dbaccess::Recordset& rs) {
    const RegistroArticulo& r = p.r;
    // Counters 14 and 16 take only ten lines on the scales the converter serves.
    const bool diezLineas = p.vp.ConversorPresente && (r.MOS.valor == 14 || r.MOS.valor == 16);
    const int lineas = diezLineas ? 10 : kLineasColumna;
    for (int i = 0; i < lineas; ++i)
        rs.set(ColumnaTexto(i), r.TXT[static_cast<size_t>(i)].valor);
}

}  // namespace

std::int16_t ArticuloNuevo(Proceso& p) {
    RegistroArticulo& r = p.r;
    const VarPublics& vp = p.vp;
    // For gestmag the counter becomes the lowest secc_maqui in `seccion`.
    if (vp.gestmag) {
        auto secciones = p.db.openRecordset("select * from seccion order by secc_maqui");
        if (secciones->eof()) return kResultadoSinCodigo;
        r.MOS.valor = static_cast<std::int32_t>(secciones->get("secc_maqui").toLong());
    }
    // No row is inserted here; since nuevo and cambiado stay false, the caller reports no change.
    if (p.estado.ahorramas && support::equalsNoCase(vp.Fichero, "baletl.dat")) return 0;

    dbaccess::Recordset& rs = p.articulos;
    rs.addNew();
    // These are set before the writes so that the result reads as changed.
    p.nuevo = p.cambiado = true;
    EscribirColumnas(p, rs);
    if (!r.TLarge.dado) EscribirTextos(p, rs);
    // Letter types are written even when a long text made the description lines be skipped.
    for (int i = 0; i < kTiposColumna; ++i)
        rs.set(ColumnaTipoLetra(i), r.TLT[static_cast<size_t>(i)].valor);
    rs.set("lmix", r.lmix);
    rs.set("poid", r.poid);
    if (p.usaTramos) {
        TramoArticuloNuevo(p);
    } else if (!vp.ConversorPresente) {
        rs.set("usatramos", false);
    }
    EscribirTarifas(p);
    rs.update();
    // Listed once saved, so that a row that failed to save is not taken for an existing one
    // by a later record with the same code.
    AnadirCodigo(r.COD.valor);
    // Unlike the path for an existing article, cocobio suppresses the family row here.
    if (r.FAM.valor != 0 && vp.numtiqueunico && !vp.cocobio) Familia(p);
    return 0;
}

}  // namespace ingesta::procesar
