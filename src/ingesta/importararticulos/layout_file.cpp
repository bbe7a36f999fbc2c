/*
 * Reads and writes .fia layout files. partirItems splits a line into comma-separated items, and
 * LectorItems hands them out one at a time across line ends. LeerFormato takes a flag item, then
 * groups of five items per field. EscribirFormato writes the same shape back, one entry per line
 * with both texts quoted.
 */
#include "ingesta/importararticulos/layout_file.h"

#include <fmt/format.h>
#include <cstddef>
#include <deque>

#include "ingesta/control/rutas.h"
#include "support/line_file.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {

namespace {

inline constexpr int kErrFinDeFichero = 62;  // "Input past end of file"

// The items of one line: comma separated, spaces around skipped, quoted texts kept whole.
void partirItems(std::string_view linea, std::deque<std::string>& items) {
    // Tracing `  "a,b" , 12,` gives "a,b", "12" and "", since a trailing comma yields a final
    // empty item. Text between a closing quote and the next comma is dropped. A quote left open
    // takes the rest of the line, and an empty line yields one empty item.
    std::size_t i = 0;
    while (true) {
        while (i < linea.size() && linea[i] == ' ')
            ++i;
        std::string item;
        if (i < linea.size() && linea[i] == '"') {
            const std::size_t cierre = linea.find('"', i + 1);
            const std::size_t fin = cierre == std::string_view::npos ? linea.size() : cierre;
            item = linea.substr(i + 1, fin - i - 1);
            i = fin == linea.size() ? fin : fin + 1;
            const std::size_t coma = linea.find(',', i);
            i = coma == std::string_view::npos ? linea.size() : coma;
        } else {
            const std::size_t coma = linea.find(',', i);
            const std::size_t fin = coma == std::string_view::npos ? linea.size() : coma;
            item = support::trim(linea.substr(i, fin - i));
            i = fin;
        }
        items.push_back(std::move(item));
        if (i >= linea.size()) return;
        ++i;  // the comma
    }
}

// Hands out the items of a layout file one at a time, reading lines as needed.
class LectorItems {
  public:
    explicit LectorItems(const std::filesystem::path& ruta) : lector_(ruta) {}

    // Returns false only at end of file with no item left. partirItems always yields at least one
    // item, so the loop repeats only for blank lines after the first, which are skipped.
    bool siguiente(std::string& item) {
        std::string linea;
        while (items_.empty()) {
            if (!lector_.next(linea)) return false;
            // The header is the first line even when it is blank (the flag is then off).
            if (primera_ || !support::trim(linea).empty()) partirItems(linea, items_);
            primera_ = false;
        }
        item = std::move(items_.front());
        items_.pop_front();
        return true;
    }

  private:
    support::LineReader lector_;
    std::deque<std::string> items_;
    bool primera_ = true;
};

// An empty item reads 0. A two-byte T uses the 16-bit conversion and any other size the 32-bit
// one, whose result is then converted to T.
template <typename T>
T numero(const std::string& item) {
    if (item.empty()) return 0;
    if constexpr (sizeof(T) == 2) {
        return support::toInt16(std::string_view(item));
    } else {
        return support::toInt32(std::string_view(item));
    }
}

// Used for the four items that follow a code, so an entry cut short at end of file throws instead
// of being kept half filled.
void exigir(LectorItems& lector, std::string& item) {
    if (!lector.siguiente(item)) {
        throw support::RuntimeError(kErrFinDeFichero, "Input past end of file");
    }
}

// A double quote becomes a single quote, so the written text can never close its own quotes.
std::string comillas(std::string_view texto) {
    std::string s(texto);
    for (char& c : s) {
        if (c == '"') c = '\'';
    }
    return "\"" + s + "\"";
}

}  // namespace

std::filesystem::path RutaFormato(std::string_view pathNtq, std::string_view fichero) {
    return Ruta(pathNtq, "etc/" + std::string(fichero) + ".fia");
}

FormatoFichero LeerFormato(const std::filesystem::path& ruta) {
    LectorItems lector(ruta);
    FormatoFichero formato;
    std::string item;
    // An empty file gives the default layout: flag off and no fields.
    if (!lector.siguiente(item)) return formato;
    formato.ambosSistemas = item == "1";
    // Each item read at this point starts an entry, and its four companions must follow.
    while (lector.siguiente(item)) {
        CampoFormato campo;
        campo.codigo = item;
        exigir(lector, campo.descripcion);
        exigir(lector, item);
        campo.inicio = numero<std::int32_t>(item);
        exigir(lector, item);
        campo.fin = numero<std::int32_t>(item);
        exigir(lector, item);
        campo.indice = numero<std::int16_t>(item);
        formato.campos.push_back(std::move(campo));
    }
    return formato;
}

void EscribirFormato(const std::filesystem::path& ruta, const FormatoFichero& formato) {
    support::LineWriter escritor(ruta);
    escritor.writeLine(formato.ambosSistemas ? "1" : "0");
    for (const CampoFormato& c : formato.campos) {
        escritor.writeLine(fmt::format("{},{},{},{},{}", comillas(c.codigo),
                                       comillas(c.descripcion), c.inicio, c.fin, c.indice));
    }
    escritor.close();
}

}  // namespace ingesta
