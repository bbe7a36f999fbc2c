#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "ingesta/control/ingesta_dispid.h"

namespace ingesta {

class ControlImportQV;

// The dispatch identifiers of the control's members, as hosts call them by number; the C
// interface's header is where they are given and documented.
namespace dispid {
inline constexpr std::int32_t RechazarPrecioCero = INGESTA_DISPID_RechazarPrecioCero;
inline constexpr std::int32_t FactorEuro = INGESTA_DISPID_FactorEuro;
inline constexpr std::int32_t MuestraMensajes = INGESTA_DISPID_MuestraMensajes;
inline constexpr std::int32_t NumeroDecimales = INGESTA_DISPID_NumeroDecimales;
inline constexpr std::int32_t MostrarFormulario = INGESTA_DISPID_MostrarFormulario;
inline constexpr std::int32_t Euros = INGESTA_DISPID_Euros;
inline constexpr std::int32_t ActivarLog = INGESTA_DISPID_ActivarLog;
inline constexpr std::int32_t No_modWGH = INGESTA_DISPID_No_modWGH;
inline constexpr std::int32_t Supermercado = INGESTA_DISPID_Supermercado;
inline constexpr std::int32_t FamVacuno = INGESTA_DISPID_FamVacuno;
inline constexpr std::int32_t EtiquetaEspecial = INGESTA_DISPID_EtiquetaEspecial;
inline constexpr std::int32_t PathNTQ = INGESTA_DISPID_PathNTQ;
inline constexpr std::int32_t PathFile = INGESTA_DISPID_PathFile;
inline constexpr std::int32_t PathBase = INGESTA_DISPID_PathBase;
inline constexpr std::int32_t Fichero = INGESTA_DISPID_Fichero;
inline constexpr std::int32_t activarC9COD = INGESTA_DISPID_activarC9COD;
inline constexpr std::int32_t Porcentaje = INGESTA_DISPID_Porcentaje;
inline constexpr std::int32_t Exito = INGESTA_DISPID_Exito;
inline constexpr std::int32_t version = INGESTA_DISPID_version;
inline constexpr std::int32_t configurar = INGESTA_DISPID_configurar;
inline constexpr std::int32_t importar = INGESTA_DISPID_importar;
inline constexpr std::int32_t ImportarFichaVacuno = INGESTA_DISPID_ImportarFichaVacuno;
inline constexpr std::int32_t ImportarTramos = INGESTA_DISPID_ImportarTramos;
inline constexpr std::int32_t CancelarImportacion = INGESTA_DISPID_CancelarImportacion;
inline constexpr std::int32_t Importar_Background = INGESTA_DISPID_Importar_Background;
inline constexpr std::int32_t LblProgreso_Click = INGESTA_DISPID_LblProgreso_Click;
inline constexpr std::int32_t Idioma = INGESTA_DISPID_Idioma;
inline constexpr std::int32_t FamFijas = INGESTA_DISPID_FamFijas;
inline constexpr std::int32_t SubFijas = INGESTA_DISPID_SubFijas;
inline constexpr std::int32_t UserControl_Terminate = INGESTA_DISPID_UserControl_Terminate;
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
