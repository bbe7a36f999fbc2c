#pragma once

// The steps of ProcesarArticulo, shared by the files that carry them (procesar_*.cpp). Not an
// interface of the module: the driver calls ProcesarArticulo only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ingesta/importararticulos/listas_articulo.h"
#include "ingesta/importararticulos/procesar_traza.h"
#include "ingesta/importararticulos/registro_articulo.h"

namespace dbaccess {
class Database;
class Recordset;
}  // namespace dbaccess

namespace ingesta {

struct VarPublics;

namespace procesar {

// What one call learns and decides about its record as it goes.
struct Proceso {
    Proceso(dbaccess::Database& base, dbaccess::Recordset& rsArticulos);
    ~Proceso() { traza.volcar(); }
    Proceso(const Proceso&) = delete;
    Proceso& operator=(const Proceso&) = delete;

    dbaccess::Database& db;
    dbaccess::Recordset& articulos;  // the driver's "select * from articulo"
    RegistroArticulo& r;
    const VarPublics& vp;
    const EstadoArticulos& estado;
    const MarcadoresImportacion& marcas;
    Traza& traza;

    bool pesado = false;     // sold by weight
    bool usaTramos = false;  // the record carries price ranges
    bool nuevo = false;
    bool cambiado = false;
    bool precioCambiado = false;
    bool tramosCambiados = false;
    bool codigoBarrasInservible = false;  // a 12-character CBA that can get no check digit
    std::int32_t pluAnterior = 0;  // the stored PLU of an existing article, for the log table

    // The `PRC3` time stamp of this record: "yymmddhhmm" of now, as a number; taken once.
    double Sello();

  private:
    std::optional<double> sello_;
};

// --- Column names ---
// Description line 0-20 -> des_plu1 .. des_plu9, des_plu0, des_plux, des_plu11 .. des_plu20.
const char* ColumnaTexto(int linea);
// Letter type 0-9 -> tip_let1 .. tip_let9, tip_let0.
const char* ColumnaTipoLetra(int indice);
inline constexpr int kLineasColumna = 21;  // description lines with a column of their own
inline constexpr int kTiposColumna = 10;   // letter types with a column of their own

// The `onkey` column: on unless the record switches the key off; nothing for any other value.
std::optional<bool> TeclaActiva(const RegistroArticulo& r);

// --- Transmission marks ---
enum class Envio {
    Nuevo,      // the ten marks empty, tran_textoel "*"
    Cambiado,   // the ten marks empty, tran_ep 60 blanks; tran_textoel untouched
    Reubicado,  // the eleven marks empty, tran_ep 60 blanks
};
void MarcarEnvio(dbaccess::Recordset& rs, Envio envio);

// Puts the current row of `rs` into edit mode through EditarRegistro, flushing the record's
// trace first (EditarRegistro may log). When another user changed the row since it was read,
// the fresh row has been read by then, so one more try edits what is now stored; a second
// change in between throws dbaccess::DbError kRowChanged.
void Editar(Proceso& p, dbaccess::Recordset& rs);

// --- Steps, in their order ---
void ValoresPorDefecto(RegistroArticulo& r);
bool EsPesado(const RegistroArticulo& r, bool plrm);
bool UsaTramos(const RegistroArticulo& r);
// Trims CBA and completes a 12-digit code with its EAN-13 check digit. A 12-character code
// that is not all digits can get none: it is logged with the article and marked unusable, so
// that the record writes no barcode columns and its barcode counts as no change.
void CompletarCodigoBarras(Proceso& p);
// The zero-price rejection and the validations; 0 when the record passes.
std::int16_t Validar(const Proceso& p);
void EtiquetaEspecial(Proceso& p);
void ReubicarPlu(Proceso& p);

// New article: 14 when no section exists for a gestmag.imp insert, else 0 (the result then
// follows from the flags).
std::int16_t ArticuloNuevo(Proceso& p);
// Existing article, positioned on `p.articulos`: change detection, writes, ranges, tariffs,
// save, family.
void ArticuloExistente(Proceso& p);

// The barcode as the barcode rule stores it: zeros in front to 13 characters (9 to 13) or to 8
// (4 to 8); a code of any other length as it is.
std::string CodigoBarrasGuardado(const std::string& cba);
// Barcode columns of the row being written, when CBA was given, is usable and its length calls
// for them.
void EscribirCodigoBarras(Proceso& p, dbaccess::Recordset& rs);
bool CodigoBarrasCambiado(const Proceso& p, const dbaccess::Recordset& rs);

// Price range of a new article (its row pending in `p.articulos`): usatramos and the range row.
void TramoArticuloNuevo(Proceso& p);
// The four range cases of an existing article (in edit mode in `p.articulos`).
void TramosArticuloExistente(Proceso& p);
void EscribirTarifas(Proceso& p);
// The family row of FAM when `fam_code` has none.
void Familia(Proceso& p);
// The long text of a record that gave TLarge.
void TextoLargo(Proceso& p);
// The list line, the `log` row and the `rechazos` row of the record.
void FinDeRegistro(Proceso& p, std::int16_t resultado);

}  // namespace procesar
}  // namespace ingesta
