// ProcesarArticulo, the existing article: what changed, the columns written, the texts, the
// ranges and tariffs, and the family.

#include <cmath>
#include <string>

#include "dbaccess/recordset.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/procesar_pasos.h"
#include "support/text.h"

namespace ingesta::procesar {

namespace {

// Given and different from the stored column.
template <typename T>
bool Difiere(const dbaccess::Recordset& rs, const char* columna, const Dato<T>& dato) {
    // The values are compared as integers through toLong; a value that was not given never counts
    // as a change.
    return dato.dado && rs.get(columna).toLong() != dato.valor;
}

// The price as `Euros` stores it (Currency keeps four decimals), so that a price read back is
// not taken for a change.
double ComoMoneda(double valor) {
    // For example, 12.345678 becomes 123456.78, which rounds to 123457 and gives 12.3457; a stored
    // 12.3457 then compares equal.
    return std::nearbyint(valor * 10000.0) / 10000.0;
}

bool TextoVacio(const std::string& texto) {
    return support::trim(texto).empty();
}

bool TextosCambiados(const Proceso& p, const dbaccess::Recordset& rs) {
    const RegistroArticulo& r = p.r;
    const bool notext = p.vp.NOTEXT;
    bool cambiado = false;
    for (int i = 0; i <= 10; ++i) {
        const Dato<std::string>& t = r.TXT[static_cast<size_t>(i)];
        // With NOTEXT a blank line is skipped here because EscribirTextos does not write it
        // either.
        if (!t.dado || (notext && TextoVacio(t.valor))) continue;
        if (rs.get(ColumnaTexto(i)).toString() != t.valor) cambiado = true;
    }
    for (int i = 0; i < kTiposColumna; ++i) {
        const Dato<std::int32_t>& t = r.TLT[static_cast<size_t>(i)];
        // With NOTEXT a letter type of 0 is skipped for the same reason: it is not written.
        if (!t.dado || (notext && t.valor == 0)) continue;
        if (rs.get(ColumnaTipoLetra(i)).toLong() != t.valor) cambiado = true;
    }
    return cambiado;
}

void DetectarCambios(Proceso& p, dbaccess::Recordset& rs) {
    const RegistroArticulo& r = p.r;
    const VarPublics& vp = p.vp;
    // codi_ident and secc_maqui both take the counter, written at once.
    if (rs.get("codi_ident").toLong() != r.MOS.valor) {
        p.cambiado = true;
        rs.set("codi_ident", r.MOS.valor);
        rs.set("secc_maqui", r.MOS.valor);
    }
    rs.set("tip_letx", 0);
    p.traza("Posición M.0");
    // This is read before any write to plu, so pluAnterior keeps the stored value.
    const dbaccess::Value plu = rs.get("plu");
    if (plu.isNull()) rs.set("plu", 0);
    p.pluAnterior = static_cast<std::int32_t>(plu.toLong());
    p.traza("Posición M.1");
    // A change of section alone is written but does not make the article one to send.
    p.cambiado = false;
    p.tramosCambiados = false;
    // A null tipo_iva becomes 0 before IVA is compared with it below.
    if (!vp.gestmag && rs.get("tipo_iva").isNull()) rs.set("tipo_iva", 0);

    // c gathers every comparison and replaces p.cambiado only at the end, after the reset above.
    bool c = r.PRC100.dado && rs.get("prc100g").toBool() != r.PRC100.valor;
    c |= Difiere(rs, "tipo_iva", r.IVA);
    c |= Difiere(rs, "pref", r.PRE);
    c |= Difiere(rs, "etq", r.ETQ);
    c |= Difiere(rs, "codi_Fam", r.FAM);
    c |= Difiere(rs, "fcb", r.MER);
    c |= Difiere(rs, "ning", r.NPR);
    c |= r.ONKEY.dado && rs.get("onkey").toBool() != (r.ONKEY.valor != 0);
    p.traza("Posición M.2");
    // PRC is in cents: 1234 becomes 12.34, rounded as Currency stores it. A price change also sets
    // precioCambiado, which the reset above leaves alone.
    if (rs.get("Euros").toDouble() != ComoMoneda(r.PRC.valor / 100)) c = p.precioCambiado = true;
    // onkey is written in this detection step whenever ONKEY resolves to on or off.
    if (const auto activa = TeclaActiva(r)) rs.set("onkey", *activa);
    p.traza("Posición M.3");
    c |= Difiere(rs, "Caducidad", r.CAD);
    c |= Difiere(rs, "tara", r.TAR);
    c |= CodigoBarrasCambiado(p, rs);
    p.traza("Posición M.4");
    // The weight type is compared as its stored W/U code, and only when No_modWGH allows it to be
    // written.
    c |= !vp.No_modWGH && r.WGH.dado && rs.get("codi_pes").toString() != (p.pesado ? "W" : "U");
    c |= r.IMAGE.dado && rs.get("imagen").toString() != support::trim(r.IMAGE.valor);
    c |= vp.famplu && Difiere(rs, "posicion", r.PLU);
    // With tiendamt every existing article counts as changed.
    c |= p.marcas.tiendamt;
    // This is the same condition under which EscribirTextos writes the texts, so only texts about
    // to be written can mark a change.
    if (!p.marcas.hiper && !vp.gestmag && !r.TLarge.dado) c |= TextosCambiados(p, rs);
    p.cambiado = c;
}

void EscribirCambios(Proceso& p, dbaccess::Recordset& rs) {
    const RegistroArticulo& r = p.r;
    const VarPublics& vp = p.vp;
    // Only a changed article gets a fresh PRC3 and cleared send marks; an unchanged row keeps its
    // own.
    if (p.cambiado) {
        rs.set("PRC3", p.Sello());
        MarcarEnvio(rs, Envio::Cambiado);
    }
    if (r.PRC100.dado) rs.set("prc100g", r.PRC100.valor);
    if (r.NPR.dado) rs.set("ning", r.NPR.valor);
    if (r.MER.dado) rs.set("fcb", r.MER.valor);
    if (r.CBA.dado) EscribirCodigoBarras(p, rs);
    if (r.SUB.dado) rs.set("codi_sub", r.SUB.valor);
    // A FAM of 0 leaves the stored family, and with ekobal the family is never written here.
    if (r.FAM.valor != 0 && !p.marcas.ekobal) rs.set("codi_Fam", r.FAM.valor);
    rs.set("lmix", r.lmix);
    rs.set("poid", r.poid);
    p.traza("Posición M.9");
    rs.set("precio", 1);
    // precio and Euros are written for every record, changed or not.
    rs.set("Euros", r.PRC.valor / 100);
    if (r.IVA.dado) rs.set("tipo_iva", r.IVA.valor);
    // A CAD that was defaulted to 0 and not given leaves the stored value; any nonzero CAD is
    // written.
    if (r.CAD.dado || r.CAD.valor != 0) rs.set("Caducidad", r.CAD.valor);
    if (r.TAR.dado) {
        rs.set("tara", r.TAR.valor);
        rs.set("tara_envasado", r.TAR.valor);
    }
    if (r.PRE.dado) rs.set("pref", r.PRE.valor);
    if (r.ETQ.dado) rs.set("etq", r.ETQ.valor);
    if (r.GPC.dado) rs.set("grupo_conserv", r.GPC.valor);
    // With ahorramas this overrides any ETQ written just above.
    if (p.estado.ahorramas) rs.set("etq", 0);
    p.traza("Posición M.A");
    if (!vp.No_modWGH && r.WGH.dado) rs.set("codi_pes", p.pesado ? "W" : "U");
    if (r.IMAGE.dado) rs.set("imagen", std::string(support::trim(r.IMAGE.valor)));
    if (vp.famplu) rs.set("posicion", r.PLU.valor);
    p.traza("Posición M.B-1");
    p.traza("Posición M.B-2");
}

// A description line as the converter's scales take it: "^" opens no second line, and a line
// opened by "|" needs a blank after it.
void AjustarParaConversor(std::string& linea, int indice) {
    if (indice == 1 && linea.starts_with('^')) linea.erase(0, 1);
    if (linea.starts_with('|')) linea += ' ';
}

void EscribirTextos(Proceso& p, dbaccess::Recordset& rs) {
    RegistroArticulo& r = p.r;
    const VarPublics& vp = p.vp;
    // Texts are skipped for hiper, for gestmag, or when a long text was given, which TextoLargo
    // writes to text15.
    if (p.marcas.hiper || vp.gestmag || r.TLarge.dado) return;
    const bool diezLineas = r.MOS.valor == 14 || r.MOS.valor == 16;
    for (int i = 0; i < kLineasColumna; ++i) {
        Dato<std::string>& t = r.TXT[static_cast<size_t>(i)];
        // NOTEXT is checked first, so it takes precedence over the converter rules.
        if (vp.NOTEXT) {
            if (t.dado && !TextoVacio(t.valor)) rs.set(ColumnaTexto(i), t.valor);
        } else if (vp.ConversorPresente) {
            if (i >= 10 && diezLineas) continue;
            // This adjusts the record's own text in place, even for a line that was not given.
            AjustarParaConversor(t.valor, i);
            if (t.dado && !TextoVacio(t.valor)) rs.set(ColumnaTexto(i), t.valor);
        } else if (t.dado) {
            rs.set(ColumnaTexto(i), t.valor);
        }
    }
    for (int i = 0; i < kTiposColumna; ++i) {
        const Dato<std::int32_t>& t = r.TLT[static_cast<size_t>(i)];
        if (t.dado && !(vp.NOTEXT && t.valor == 0)) rs.set(ColumnaTipoLetra(i), t.valor);
    }
    p.traza("Posición M.B-3");
}

}  // namespace

void ArticuloExistente(Proceso& p) {
    dbaccess::Recordset& rs = p.articulos;
    // Edit mode comes first, and detection must run before the writes, because the writes
    // overwrite the columns it compares.
    Editar(p, rs);
    DetectarCambios(p, rs);
    EscribirCambios(p, rs);
    EscribirTextos(p, rs);
    // Ranges are handled only without the converter; tariffs are handled in any case, and both run
    // before the row is saved.
    if (!p.vp.ConversorPresente) TramosArticuloExistente(p);
    EscribirTarifas(p);
    rs.update();
    p.traza("Posición M.B-8");
    // The family row is made only after the article is saved, and Familia adds it only when
    // fam_code has none.
    if (p.r.FAM.valor != 0 && p.vp.numtiqueunico) Familia(p);
}

}  // namespace ingesta::procesar
