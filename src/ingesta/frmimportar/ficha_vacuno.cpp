/*
 * Turns one fixed-column fichas.dat line into a FichaVacuno by walking a Cortador along the line
 * from left to right. Each field is cut, converted to text, a 16- or 32-bit integer, a double or a
 * DDMMYY date, and handed to the trace callback at once. A conversion error from the support
 * converters goes through convertir, which rethrows it with the same number, adding the field name
 * and its raw text. CodigoFicha reduces a record code to its numeric value, written as text.
 */
#include "ingesta/frmimportar/ficha_vacuno.h"

#include <cmath>

#include <fmt/format.h>

#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {

namespace {

// The number of the original error is kept, so callers can still tell a type mismatch from an
// overflow. Only the description grows, in the form "description (field: 'text')".
support::RuntimeError noConvertible(int numero, std::string_view descripcion,
                                    std::string_view campo, std::string_view t) {
    return support::RuntimeError(numero, fmt::format("{} ({}: '{}')", descripcion, campo, t));
}

// `f` applied to the text `t` of field `campo`; its error names the field and the text.
template <typename F>
auto convertir(std::string_view campo, std::string_view t, F&& f) {
    try {
        return f(t);
    } catch (const support::RuntimeError& e) {
        // Only support::RuntimeError is rewrapped; any other exception passes through unchanged.
        throw noConvertible(e.number(), e.description(), campo, t);
    }
}

// Cuts the fields of one line in order, tracing each.
class Cortador {
  public:
    Cortador(std::string_view linea, const std::function<void(std::string_view)>& traza)
        : linea_(linea), traza_(traza) {}

    std::string texto(std::size_t desde, std::size_t hasta) {
        std::string t(cortar(desde, hasta));
        traza_(t);
        return t;
    }

    template <typename Entero>
    Entero entero(std::size_t desde, std::size_t hasta, std::string_view campo) {
        const std::string_view t = cortar(desde, hasta);
        // The integer width picks the converter. Edad, at 16 bits, goes through toInt16 and so
        // overflows at the 16-bit range; every other field goes through toInt32.
        const Entero n = convertir(campo, t, [](std::string_view s) {
            if constexpr (sizeof(Entero) == 2) {
                return support::toInt16(s);
            } else {
                return support::toInt32(s);
            }
        });
        traza_(std::to_string(n));
        return n;
    }

    double real(std::size_t desde, std::size_t hasta, std::string_view campo) {
        const std::string_view t = cortar(desde, hasta);
        const double n =
            convertir(campo, t, [](std::string_view s) { return support::toDouble(s); });
        traza_(fmt::format("{}", n));
        return n;
    }

    support::DateTime fecha(std::size_t desde, std::string_view campo,
                            std::string* leido = nullptr) {
        // A date always spans six characters, desde to desde + 5. For example, Fecha_Nac takes
        // columns 144 to 149.
        const std::string_view t = cortar(desde, desde + 5);
        // The raw text is stored before parsing, exactly as it was read.
        if (leido != nullptr) *leido = t;
        const auto d = support::parseDdMmYy(t);
        if (!d) throw noConvertible(support::kErrTypeMismatch, "Type mismatch", campo, t);
        traza_(support::formatDate(*d));
        return *d;
    }

  private:
    // The fields follow one another, so each cut goes on from where the last one ended rather
    // than counting the characters of the line again.
    std::string_view cortar(std::size_t desde, std::size_t hasta) {
        // After texto(1, 3), siguiente_ is 4, so texto(4, 23) continues from resto_ without
        // slicing linea_ again. Any jump to another column slices afresh from linea_. The first
        // cut always slices, because siguiente_ starts at 0.
        if (desde != siguiente_) resto_ = support::mid(linea_, desde);
        // left stops at what remains, so a short line gives a shorter or empty field and leaves
        // resto_ empty.
        const std::string_view t = support::left(resto_, hasta - desde + 1);
        resto_.remove_prefix(t.size());
        siguiente_ = hasta + 1;
        return t;
    }

    std::string_view linea_;
    std::string_view resto_;
    std::size_t siguiente_ = 0;
    // The callback is held by reference, so it must outlive the Cortador, as it does inside
    // CortarFicha.
    const std::function<void(std::string_view)>& traza_;
};

}  // namespace

FichaVacuno CortarFicha(std::string_view linea,
                        const std::function<void(std::string_view)>& traza) {
    Cortador c(linea, traza);
    FichaVacuno f;
    // Fields are cut in ascending, adjacent columns (1 to 161), so every cut after the first takes
    // the continuation path in cortar.
    f.codigo = c.texto(1, 3);
    f.Identificador = c.texto(4, 23);
    f.codNacimiento = c.entero<std::int32_t>(24, 26, "codNacimiento");
    f.codCrianza = c.entero<std::int32_t>(27, 29, "codCrianza");
    f.codSacrificio = c.entero<std::int32_t>(30, 32, "codSacrificio");
    f.codDespiece = c.entero<std::int32_t>(33, 35, "codDespiece");
    f.codProduccion = c.entero<std::int32_t>(36, 38, "codProduccion");
    f.RSIsacrificio = c.texto(39, 58);
    f.RSIdespiece = c.texto(59, 78);
    f.Categoria = c.entero<std::int32_t>(79, 83, "Categoria");
    f.Raza = c.entero<std::int32_t>(84, 88, "Raza");
    f.Lote = c.texto(89, 108);
    f.Texto = c.texto(109, 133);
    f.Edad = c.entero<std::int16_t>(134, 136, "Edad");
    f.Sexo = c.texto(137, 137);
    f.Peso = c.real(138, 143, "Peso");
    f.Fecha_Nac = c.fecha(144, "Fecha_Nac");
    f.Fecha_Sac = c.fecha(150, "Fecha_Sac");
    f.Fecha_Des = c.fecha(156, "Fecha_Des", &f.textoFechaDes);
    return f;
}

std::string CodigoFicha(std::string_view leido) {
    const double valor = support::val(leido);
    // A whole value is printed without decimals, so " 7 " gives 7.0 and then "7". A fractional
    // value keeps the default formatting, so 7.5 gives "7.5".
    if (valor == std::trunc(valor)) return fmt::format("{:.0f}", valor);
    return fmt::format("{}", valor);
}

}  // namespace ingesta
