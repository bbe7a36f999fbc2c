/*
 * Converts the text of one field of a data line and stores it in the calling thread's current
 * article record, marking it as given. guardarDato picks a converter by the exact field code.
 * Indexed fields pass through comprobarIndice, which throws the same support::RuntimeError as a
 * failed conversion. GuardarDato lets that error leave, while TrataDato catches it, writes two log
 * lines and returns kDatoErroneo. A few codes change the value after storing it: COD may be reset
 * to 0, PLU may take COD's value, and TAR may be scaled or zeroed.
 */
#include <fmt/format.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/db_consulta_art.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "support/numbers.h"
#include "support/runtime_error.h"

namespace ingesta {

namespace {

// Value and flag are always set together, so a field stays marked as given even when a later step
// in its converter overwrites the value.
template <typename T>
void guardar(Dato<T>& dato, T valor) {
    dato.valor = std::move(valor);
    dato.dado = true;
}

// The member `indice` of an indexed field; an index outside it is a conversion error.
inline constexpr int kErrSubindice = 9;  // "Subscript out of range"

// The bound is inclusive: maximo is the highest valid index. For TLT, with 12 members, maximo is
// 11, so index 12 or -1 throws error 9.
void comprobarIndice(std::int16_t indice, int maximo) {
    if (indice < 0 || indice > maximo) {
        throw support::RuntimeError(kErrSubindice, "Subscript out of range");
    }
}

// Returns a reference into the record's own array, so guardar writes the member in place.
template <typename A>
auto& miembro(A& array, std::int16_t indice) {
    comprobarIndice(indice, static_cast<int>(array.size()) - 1);
    return array[static_cast<std::size_t>(indice)];
}

// Indexes 0-20 go to TXT with a given flag. Indexes 21-121 go to TXTExtra at indice - 21, with no
// flag, so TXT 30 lands in TXTExtra[9]. A negative index fails the second check. TXT[21] is never
// written here.
void guardarTexto(RegistroArticulo& r, std::string_view valor, std::int16_t indice) {
    if (indice > 20) {
        comprobarIndice(indice, kIndiceTxtMax);
        r.TXTExtra[static_cast<std::size_t>(indice - 21)] = valor;
        return;
    }
    comprobarIndice(indice, 20);
    guardar(r.TXT[static_cast<std::size_t>(indice)], std::string(valor));
}

void guardarCodigo(RegistroArticulo& r, std::string_view valor) {
    guardar(r.COD, support::toInt32(valor));
    // COD is stored first so that the lookup can read it. When the lookup returns false, the code
    // becomes 0 but keeps its given flag.
    if (estadoArticulos().adicional && !DB_consulta_Art(r.COD.valor)) r.COD.valor = 0;
}

void guardarPlu(RegistroArticulo& r, std::string_view valor) {
    guardar(r.PLU, support::isNumeric(valor) ? support::toInt32(valor) : 0);
    // COD is read as it stands at this moment. If the PLU column comes before COD in the layout,
    // COD still holds its default of 0, so PLU stays 0. A non-numeric PLU also counts as 0.
    if (r.PLU.valor == 0 && varPublics().CodigoComoPlu && r.COD.valor < 1000) {
        r.PLU.valor = r.COD.valor;
    }
}

void guardarTara(RegistroArticulo& r, std::string_view valor) {
    guardar(r.TAR, support::toInt32(valor));
    // With bdp, the tare is divided by 1000 and converted back to an integer, so 2500 becomes
    // toInt32(2.5). bdpnot is applied afterwards, so with both flags set the tare ends at 0.
    if (varPublics().bdp) r.TAR.valor = support::toInt32(r.TAR.valor / 1000.0);
    if (varPublics().bdpnot) r.TAR.valor = 0;
}

std::int16_t bajaPedida(std::string_view valor) {
    // "B", or any number above 1, requests a withdrawal (2). "1", "0" and any other text give 0.
    return (valor == "B" || support::val(valor) > 1) ? 2 : 0;
}

// Stores `valor` under `codigo`; false for a code outside the catalogue.
bool guardarDato(RegistroArticulo& r, std::string_view codigo, std::string_view valor,
                 std::int16_t indice) {
    using support::toInt16;
    using support::toInt32;
    using support::val;
    // Codes are matched exactly and are case-sensitive. An unknown code falls through to return
    // false without touching the record.
    if (codigo == "TXT") {
        guardarTexto(r, valor, indice);
    } else if (codigo == "COD") {
        guardarCodigo(r, valor);
    } else if (codigo == "PLU") {
        guardarPlu(r, valor);
    } else if (codigo == "TAR") {
        guardarTara(r, valor);
    } else if (codigo == "FAM") {
        guardar(r.FAM, toInt32(valor));
    } else if (codigo == "SUB") {
        guardar(r.SUB, toInt32(valor));
    } else if (codigo == "MOS") {
        guardar(r.MOS, toInt32(valor));
    } else if (codigo == "CAD") {
        guardar(r.CAD, toInt32(valor));
    } else if (codigo == "PRE") {
        guardar(r.PRE, toInt32(valor));
    } else if (codigo == "ETQ") {
        guardar(r.ETQ, toInt32(valor));
    } else if (codigo == "TRM1") {
        guardar(r.TRM1, toInt32(valor));
    } else if (codigo == "TRM2") {
        guardar(r.TRM2, toInt32(valor));
    } else if (codigo == "PRC") {
        guardar(r.PRC, val(valor));
    } else if (codigo == "TARIF.") {
        guardar(miembro(r.TARIF, indice), val(valor));
    } else if (codigo == "PRC1") {
        guardar(r.PRC1, support::toDouble(valor));
    } else if (codigo == "PRC2") {
        guardar(r.PRC2, support::toDouble(valor));
    } else if (codigo == "WGH") {
        guardar(r.WGH, std::string(valor));
    } else if (codigo == "CBA") {
        guardar(r.CBA, std::string(valor));
    } else if (codigo == "TYP") {
        guardar(r.TYP, std::string(valor));
    } else if (codigo == "TLarge") {
        guardar(r.TLarge, std::string(valor));
    } else if (codigo == "IMAGE") {
        guardar(r.IMAGE, std::string(valor));
    } else if (codigo == "TLT") {
        guardar(miembro(r.TLT, indice), toInt32(valor));
    } else if (codigo == "GPC") {
        // The text goes through val first and then toInt32 of the resulting number.
        guardar(r.GPC, toInt32(val(valor)));
    } else if (codigo == "IVA") {
        // Unlike TEC, a non-numeric VAT value becomes 0 instead of raising a conversion error.
        guardar(r.IVA, support::isNumeric(valor) ? toInt16(valor) : std::int16_t{0});
    } else if (codigo == "TEC") {
        guardar(r.TEC, toInt16(valor));
    } else if (codigo == "JTEC") {
        guardar(r.JTEC, toInt16(valor));
    } else if (codigo == "MER") {
        guardar(r.MER, toInt16(valor));
    } else if (codigo == "NPR") {
        guardar(r.NPR, toInt16(valor));
    } else if (codigo == "ONKEY") {
        // Any non-zero number is stored as 1.
        guardar(r.ONKEY, static_cast<std::int16_t>(toInt16(valor) != 0 ? 1 : 0));
    } else if (codigo == "PRC100") {
        guardar(r.PRC100, val(valor) != 0);
    } else if (codigo == "BAJA") {
        guardar(r.BAJA, bajaPedida(valor));
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Always works on the calling thread's record. Conversion and index errors propagate to the
// caller.
bool GuardarDato(std::string_view codigo, std::string_view valor, std::int16_t indice) {
    return guardarDato(registroArticulo(), codigo, valor, indice);
}

std::int16_t TrataDato(std::string_view codigo, std::string_view valor, std::int16_t indice) {
    try {
        // A conversion throws before guardar runs, so the failing field keeps its previous value
        // and flag.
        return GuardarDato(codigo, valor, indice) ? kDatoGuardado : kCodigoDesconocido;
    } catch (const support::RuntimeError& e) {
        // Readers of the log match the error line as it has always read; the field and its
        // text go on the next line, so that the stopped import can be traced to the column of
        // the layout at fault.
        EscribirLog("(TrataDato)Err:" + e.description());
        EscribirLog(fmt::format("Campo {} índice {}: '{}'", codigo, indice, valor));
        return kDatoErroneo;
    }
}

}  // namespace ingesta
