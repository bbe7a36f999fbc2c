#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dbaccess {
class Database;
class Recordset;
}  // namespace dbaccess

namespace ingesta {

// One value of the current article record and whether the data line supplied it.
template <typename T>
struct Dato {
    T valor{};
    bool dado = false;
};

// Sizes of the indexed fields.
inline constexpr int kLineasTexto = 22;    // TXT 0-20, room for 22
inline constexpr int kLineasExtra = 101;   // TXT 21-121, stored at 0-100
inline constexpr int kIndiceTxtMax = 121;  // highest TXT index a layout may use
inline constexpr int kTiposLetra = 12;     // TLT 0-11
inline constexpr int kTarifas = 11;        // TARIF. 0-10

// The current article record: the values of one data line, one member per field code, each
// with its "given" flag. LimpiarRegistro() sets the defaults below; TrataDato() stores a value
// and sets its flag. Record processing, withdrawals, keys and long texts read it and may change
// values in place.
//
// The defaults tell "not in the layout" apart where processing needs it: a price of -1 is
// "not given" (so a line without a price column is never a withdrawal through the price), and
// processing turns the -1 of SUB, FAM, PRC, CAD, PRE, TAR, ETQ and GPC into its own defaults.
// JTEC -1 means "no key set". The price ranges default to 0 so that an article whose layout has
// no range columns does not use ranges.
struct RegistroArticulo {
    Dato<std::int32_t> COD{0};
    Dato<std::int32_t> PLU{0};
    Dato<std::int32_t> MOS{0};
    Dato<std::int32_t> SUB{-1};
    Dato<std::int32_t> FAM{-1};
    Dato<double> PRC{-1.0};  // hundredths of the currency unit
    Dato<std::string> WGH;
    Dato<std::int32_t> CAD{-1};
    Dato<std::int32_t> PRE{-1};
    Dato<std::int32_t> TAR{-1};
    Dato<std::int32_t> ETQ{-1};
    Dato<std::string> CBA;
    std::array<Dato<std::int32_t>, kTiposLetra> TLT{};  // font slot per description line
    std::array<Dato<std::string>, kLineasTexto> TXT{};  // description lines 0-20 (21 spare)
    std::array<std::string, kLineasExtra> TXTExtra{};   // TXT index 21 + i, no given flags
    Dato<std::string> TYP;
    Dato<std::int32_t> GPC{-1};
    Dato<std::int32_t> TRM1{0};  // thousandths
    Dato<std::int32_t> TRM2{0};
    Dato<double> PRC1{0.0};  // hundredths
    Dato<double> PRC2{0.0};
    Dato<std::int16_t> IVA{0};
    Dato<std::int16_t> TEC{0};
    Dato<std::int16_t> JTEC{-1};
    Dato<std::int16_t> MER{0};
    Dato<std::int16_t> NPR{0};
    Dato<bool> PRC100{false};
    Dato<std::int16_t> BAJA{0};   // 2 = withdraw
    Dato<std::int16_t> ONKEY{0};  // 0 or 1 once given
    Dato<std::string> TLarge;
    Dato<std::string> IMAGE;
    std::array<Dato<double>, kTarifas> TARIF{};  // TARIF. by tariff number, hundredths

    // Filled only by the article lookup (DB_consulta_Art); copied into the article row.
    bool lmix = false;
    std::int16_t poid = 0;
    // The lookup found the article and loaded its stored values: a family it did not find in
    // the line is the stored one, not the default.
    bool consultado = false;
};

// The calling thread's current article record.
RegistroArticulo& registroArticulo();

// Resets every value of the current record to its default and clears every given flag.
void LimpiarRegistro();

// Flags of the article import that outlive one record, one set per thread.
struct EstadoArticulos {
    // Cleared by ImportarArticulos at the start and after every withdrawal; record processing
    // reloads its section and article-code lists when it finds it false and then sets it.
    bool listasCargadas = false;
    // ahorramas.cfg exists in PathNTQ (computed once per import by ImportarArticulos).
    bool ahorramas = false;
    // Fichero, trimmed, is "adicional.dat" in any letter case (computed once per import).
    bool adicional = false;
    // The database of the import under way, set by ImportarArticulos while it is open; the
    // article lookup reads through it instead of opening a connection per line.
    dbaccess::Database* base = nullptr;
};

EstadoArticulos& estadoArticulos();

// Results of TrataDato.
inline constexpr std::int16_t kDatoGuardado = 1;
inline constexpr std::int16_t kCodigoDesconocido = 0;
inline constexpr std::int16_t kDatoErroneo = -1;

// Converts `valor`, the text cut for field `codigo` (exact, upper case as in the catalogue),
// and stores it in the current record with its given flag. `indice` selects the member of TXT
// (0-121), TLT (0-11) and TARIF. (0-10) and is ignored for the other codes.
// Returns kDatoGuardado; kCodigoDesconocido for a code outside the catalogue (nothing stored);
// kDatoErroneo when the text does not convert or the index is out of range, after logging
// the line "(TrataDato)Err:" & the description and, right after it, a line naming the field,
// the index and the text. Values stored before the failure stay.
std::int16_t TrataDato(std::string_view codigo, std::string_view valor, std::int16_t indice);

// TrataDato without the log: stores `valor` and returns true, false for a code outside the
// catalogue; a text that does not convert or an index out of range throws
// support::RuntimeError with its number and description (values stored before stay).
bool GuardarDato(std::string_view codigo, std::string_view valor, std::int16_t indice);

// Result codes of one article record (written into the result file).
inline constexpr std::int16_t kResultadoCambiado = 1;
inline constexpr std::int16_t kResultadoSinCambios = 4;
inline constexpr std::int16_t kResultadoSinCodigo = 14;
inline constexpr std::int16_t kResultadoSinMostrador = 15;
inline constexpr std::int16_t kResultadoDatosIncorrectos = 22;
inline constexpr std::int16_t kResultadoPrecioCero = 50;
inline constexpr std::int16_t kResultadoAdicionalSinCodigo = 96;
inline constexpr std::int16_t kResultadoBaja = 99;

// Turns the current record into rows of `db`: validates it, inserts or updates its row through
// `articulos` (the open recordset "select * from articulo"), keeps ranges, family and long text
// in step, and writes the list line and the log and rejection rows. Returns the result code
// (kResultado... above). May change values of the current record in place (defaults, barcode,
// MOS, ETQ, texts). Database errors are not trapped: they leave as dbaccess::DbError.
std::int16_t ProcesarArticulo(dbaccess::Database& db, dbaccess::Recordset& articulos);

}  // namespace ingesta
