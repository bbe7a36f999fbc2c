/*
 * Turns one line of the host's "@"-separated article export into a fixed-column fart.dat line.
 * ConvertirLineaGigante skips lines that are not articles, slices seven fields with cortarCampos
 * and rounds the numbers with numero. It then pads or cuts the name and passes it through
 * normalizaTexto, which maps each UTF-8 character through caracterEscala. Finally it joins the
 * columns with cifras, and the returned state says whether the line was written or why it was not.
 */
#include "ingesta/frmimportar/linea_gigante.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "support/numbers.h"
#include "support/text.h"

namespace ingesta {

namespace {

constexpr std::size_t kCampos = 7;
constexpr std::size_t kLargoNombre = 25;

// Receives one whole UTF-8 character as its bytes. The table is checked first; lower case never
// arrives because normalizaTexto upper-cases the text beforehand.
std::string_view caracterEscala(std::string_view c) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kMapa{{
        {"¥", "Ñ"},
        {"Á", "A"},
        {"À", "A"},
        {"Ä", "A"},
        {"É", "E"},
        {"È", "E"},
        {"Ë", "E"},
        {"Í", "I"},
        {"Ì", "I"},
        {"Ï", "I"},
        {"Ó", "O"},
        {"Ò", "O"},
        {"Ö", "O"},
        {"Ú", "U"},
        {"Ù", "U"},
        {"Ü", "U"},
        {"@", "Ñ"},
    }};
    for (const auto& [de, a] : kMapa) {
        if (c == de) return a;
    }
    // Only one-byte characters can pass unchanged; any multi-byte character missing from the table
    // becomes a space.
    if (c.size() == 1) {
        const char ch = c[0];
        const bool letraOCifra = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (letraOCifra || std::string_view(".,<>_-/").find(ch) != std::string_view::npos) {
            return c;
        }
    }
    return " ";
}

// Fields 0 to 6, or nothing when one of them is not followed by a separator.
std::optional<std::array<std::string_view, kCampos>> cortarCampos(std::string_view linea) {
    std::array<std::string_view, kCampos> campos;
    std::size_t inicio = 0;
    for (std::string_view& campo : campos) {
        // On "AB@@C@" the second field starts at 3, the search starts at 4 and finds 5, so the
        // field read is "@C".
        const std::size_t sep = linea.find('@', inicio + 1);
        if (sep == std::string_view::npos) return std::nullopt;
        campo = linea.substr(inicio, sep - inicio);
        inicio = sep + 1;
    }
    return campos;
}

// The numeric value of a text, rounded to a whole number (halves to the even one).
double numero(std::string_view texto) {
    return std::nearbyint(support::val(texto));
}

std::string cifras(double valor, std::string_view patron) {
    // A magnitude of 1e18 or more would not fit in long long, so such a value is printed whole,
    // without the pattern.
    if (std::fabs(valor) < 1e18)
        return support::formatNumber(static_cast<long long>(valor), patron);
    return fmt::format("{:.0f}", valor);
}

}  // namespace

std::string normalizaTexto(std::string_view texto) {
    const std::string mayusculas = support::toUpper(texto);
    std::string salida;
    salida.reserve(mayusculas.size());
    std::string_view resto = mayusculas;
    while (!resto.empty()) {
        std::size_t largo = 1;
        // Continuation bytes (10xxxxxx) stay with their lead byte, so a two-byte "Ñ" is looked up
        // as one character.
        while (largo < resto.size() && (static_cast<unsigned char>(resto[largo]) & 0xC0) == 0x80)
            ++largo;
        salida += caracterEscala(resto.substr(0, largo));
        resto.remove_prefix(largo);
    }
    return salida;
}

LineaGigante ConvertirLineaGigante(std::string_view linea) {
    LineaGigante r;
    // Any line not opening with a double quote followed by 2 keeps the default Filtrada state.
    if (!linea.starts_with("\"2")) return r;
    const auto campos = cortarCampos(linea);
    if (!campos) {
        r.estado = LineaGigante::Estado::SinSeparadores;
        return r;
    }
    const auto& f = *campos;
    const double a = numero(support::trim(support::mid(f[0], 2, 2)));
    const double b = numero(support::mid(f[0], 4, 4));
    double codigo = numero(support::mid(f[0], 2, 6));
    const double d = numero(support::mid(support::trim(f[1]), 3, 2));
    // Only A and B are checked; a code or D of 0 still produces a line.
    if (a == 0 || b == 0) {
        r.estado = LineaGigante::Estado::SinNumeros;
        return r;
    }
    const double tercero = numero(f[3]);
    // Field 3 replaces the six-digit code when it is between 1 and 9999 and differs from B: with B
    // 12, "345" gives code 345, while "12" keeps the code taken from field 0.
    if (tercero >= 1 && tercero <= 9999 && tercero != b) codigo = tercero;
    std::string nombre(support::trim(f[4]));
    if (support::charLength(nombre) > kLargoNombre) {
        nombre = support::left(nombre, kLargoNombre);
        r.nombreCortado = true;
    }
    // Pads the name to exactly 25 characters so the price column always starts at the same offset.
    nombre.append(kLargoNombre - support::charLength(nombre), ' ');
    const std::string_view unidad = support::left(f[5], 1) == "N" ? "U" : "W";
    // Price in hundredths, rounded to a whole number: "1.25" gives 125.
    const double precio = std::nearbyint(support::val(support::trim(f[6])) * 100);
    r.fart = cifras(a, "00") + cifras(b, "0000") + cifras(codigo, "000000") + cifras(d, "00") +
             normalizaTexto(nombre) + cifras(precio, "0000000") + std::string(unidad);
    r.estado = LineaGigante::Estado::Escrita;
    return r;
}

}  // namespace ingesta
