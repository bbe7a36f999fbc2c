#pragma once

#include <string>
#include <string_view>

namespace ingesta {

// The name of an article in the characters the scales print, one character in, one out (the
// length stays): upper case; "@" and "¥" become "Ñ"; the accented vowels (acute, grave,
// diaeresis) their plain vowel; A-Z, 0-9 and . , < > _ - / stay; anything else, Ñ included,
// becomes a space.
std::string normalizaTexto(std::string_view texto);

// One line of the host's "@"-separated export, converted.
struct LineaGigante {
    enum class Estado {
        Escrita,         // `fart` holds the line of fart.dat
        Filtrada,        // does not start with a double quote and 2: not an article
        SinSeparadores,  // an article line lacking a separator after one of fields 0 to 6
        SinNumeros,      // the first or the second number of its code is 0
    };
    Estado estado = Estado::Filtrada;
    std::string fart;
    bool nombreCortado = false;  // the name was longer than 25 characters and was cut
};

// Converts one export line into a fixed-column line of fart.dat: A (2 digits), B (4), the
// article code (6), D (2), the name (25, through normalizaTexto), price × 100 (7) and the sale
// unit ("U" when field 5 starts with "N", else "W"). A number wider than its column widens the
// line. Field k runs from the character after separator k to separator k + 1; the search for
// the separator that closes a field starts at its second character, so an empty field is read
// together with the next one. A name longer than 25 characters is cut to 25, since a longer one
// would move every later column.
LineaGigante ConvertirLineaGigante(std::string_view linea);

}  // namespace ingesta
