#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ingesta {

class ControlImportQV;

// The dispatch identifiers of the control's members, as hosts call them by number.
namespace dispid {
inline constexpr std::int32_t RechazarPrecioCero = 0x68030015;
inline constexpr std::int32_t FactorEuro = 0x68030014;
inline constexpr std::int32_t MuestraMensajes = 0x68030013;
inline constexpr std::int32_t NumeroDecimales = 0x68030012;
inline constexpr std::int32_t MostrarFormulario = 0x68030011;
inline constexpr std::int32_t Euros = 0x68030010;
inline constexpr std::int32_t ActivarLog = 0x6803000F;
inline constexpr std::int32_t No_modWGH = 0x6803000E;
inline constexpr std::int32_t Supermercado = 0x6803000D;
inline constexpr std::int32_t FamVacuno = 0x6803000C;
inline constexpr std::int32_t EtiquetaEspecial = 0x6803000B;
inline constexpr std::int32_t PathNTQ = 0x6803000A;
inline constexpr std::int32_t PathFile = 0x68030009;
inline constexpr std::int32_t PathBase = 0x68030008;
inline constexpr std::int32_t Fichero = 0x68030007;
inline constexpr std::int32_t activarC9COD = 0x68030006;
inline constexpr std::int32_t Porcentaje = 0x68030005;
inline constexpr std::int32_t Exito = 0x68030004;
inline constexpr std::int32_t version = 0x68030003;
inline constexpr std::int32_t configurar = 0x60030016;
inline constexpr std::int32_t importar = 0x60030017;
inline constexpr std::int32_t ImportarFichaVacuno = 0x60030018;
inline constexpr std::int32_t ImportarTramos = 0x60030019;
inline constexpr std::int32_t CancelarImportacion = 0x6003001A;
inline constexpr std::int32_t Importar_Background = 0x6003001B;
inline constexpr std::int32_t LblProgreso_Click = 0x6003001C;
inline constexpr std::int32_t Idioma = 0x68030002;
inline constexpr std::int32_t FamFijas = 0x68030001;
inline constexpr std::int32_t SubFijas = 0x68030000;
inline constexpr std::int32_t UserControl_Terminate = 0x6003001F;
}  // namespace dispid

// A value passed to or returned by a member: nothing, Boolean, 16-bit integer, Double or text.
using Valor = std::variant<std::monostate, bool, std::int16_t, double, std::string>;

enum class TipoValor { Vacio, Booleano, Entero16, Doble, Texto };

enum class ClaseMiembro { Let, Get, Metodo };

struct Miembro {
    std::int32_t dispid;
    std::string_view nombre;
    ClaseMiembro clase;
    TipoValor argumento;  // Vacio: takes no argument
    TipoValor resultado;  // Vacio: returns nothing
};

// The members in the order of the dispatch interface.
std::span<const Miembro> Miembros();

// The member with that identifier, or nullptr.
const Miembro* BuscarMiembro(std::int32_t id);

// Error numbers of Invocar, besides those the member itself raises.
inline constexpr int kErrMiembroDesconocido =
    438;                                    // "Object doesn't support this property or method"
inline constexpr int kErrArgumentos = 450;  // "Wrong number of arguments"

// `v` as a value of type `tipo`, converted as the platform's automation did: numbers and
// Booleans into one another (True is -1, a Double rounds half to even into 16 bits), a numeric
// text into a number, "True"/"False" into a Boolean. Anything else throws support::RuntimeError
// 13, a number out of range 6.
Valor ConvertirArgumento(const Valor& v, TipoValor tipo);

// Calls member `id` of `control` with `argumentos`, each converted by ConvertirArgumento to the
// member's type first. Throws 438 for an unknown identifier and 450 for a wrong number of
// arguments. Returns the member's result (monostate for none).
Valor Invocar(ControlImportQV& control, std::int32_t id, std::span<const Valor> argumentos);

}  // namespace ingesta
