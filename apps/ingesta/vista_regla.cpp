/*
 * Supports two layout tools for the import's data files: measuring the longest line, and a ruler
 * preview of the first lines. LineaMasLarga streams raw bytes in 1 MiB blocks through Medidor,
 * which counts characters per line across block boundaries without decoding. MostrarRegla reads
 * decoded lines. For each line it clears the article record, then for every layout entry cuts the
 * text with TextoDelCampo, stores it with GuardarDato and reads the stored value back from
 * registroArticulo(). The entries of one line share that record, so they are stored in entry
 * order.
 */
#include "vista_regla.h"

#include <cstring>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "ingesta/importararticulos/cortar_linea.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "support/codepage.h"
#include "support/line_file.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta::cli {

namespace {

using Fichero = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Lengths of the lines of one block of raw bytes, carried over block boundaries.
class Medidor {
  public:
    // `utf8` chooses how characters are counted. In UTF-8 every byte that is not a continuation
    // byte starts a character; in any other code page each byte is one character.
    explicit Medidor(bool utf8) : utf8_(utf8) {}

    // A block may end in the middle of a line. The partial count stays in actual_ and the next
    // block continues it, so a line split across two reads is measured as one line.
    void bloque(const char* p, std::size_t n) {
        const char* fin = p + n;
        while (p < fin) {
            const char* salto = static_cast<const char*>(std::memchr(p, '\n', fin - p));
            sumar(p, (salto != nullptr ? salto : fin) - p);
            // No newline is left in the block: the rest is the start of a line that a later block
            // or terminar will close.
            if (salto == nullptr) return;
            cerrarLinea();
            p = salto + 1;
        }
    }

    // Closes the last line even when the file has no final newline. After a final newline, or for
    // an empty file, this closes an empty line of length 0, which cannot raise the maximum.
    std::size_t terminar() {
        cerrarLinea();
        return maximo_;
    }

  private:
    void sumar(const char* p, std::size_t n) {
        if (n == 0) return;
        if (utf8_) {
            // Bytes whose top two bits are not 10 are counted, so a two-byte character such as é
            // counts once.
            for (std::size_t i = 0; i < n; ++i)
                actual_ += (static_cast<unsigned char>(p[i]) & 0xC0) != 0x80;
        } else {
            actual_ += n;
        }
        // Only the last byte of each piece is checked. A CR whose LF opens the next block is still
        // seen, because the empty piece before that LF returns early and keeps the flag.
        terminaEnCr_ = p[n - 1] == '\r';
    }

    void cerrarLinea() {
        // A CR at the end of a line is not counted: "abc\r\n" counts 4 and measures 3.
        const std::size_t largo = actual_ - (terminaEnCr_ ? 1 : 0);
        if (largo > maximo_) maximo_ = largo;
        actual_ = 0;
        terminaEnCr_ = false;
    }

    bool utf8_;
    std::size_t actual_ = 0;
    std::size_t maximo_ = 0;
    bool terminaEnCr_ = false;
};

std::string entreComillas(const std::string& s) {
    return "\"" + s + "\"";
}

// Formats a stored value for the preview. Strings are quoted so empty or padded values show,
// booleans print as True or False, and anything else goes through fmt.
template <typename T>
std::string texto(const T& v) {
    if constexpr (std::is_same_v<T, std::string>) {
        return entreComillas(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else {
        return fmt::format("{}", v);
    }
}

// The value of `codigo` (member `indice`) that the current record holds, as text.
std::string valorGuardado(const std::string& codigo, std::int16_t indice) {
    // Reads the record that the last GuardarDato call filled. TXT indexes above 20 come from
    // TXTExtra, shifted down by 21 so that index 21 is its first element; lower indexes come from
    // TXT.
    const RegistroArticulo& r = registroArticulo();
    const auto i = static_cast<std::size_t>(indice);
    if (codigo == "TXT") return indice > 20 ? texto(r.TXTExtra[i - 21]) : texto(r.TXT[i].valor);
    if (codigo == "TLT") return texto(r.TLT[i].valor);
    if (codigo == "TARIF.") return texto(r.TARIF[i].valor);
    // clang-format off
    const std::pair<const char*, std::string> simples[] = {
        {"COD", texto(r.COD.valor)}, {"PLU", texto(r.PLU.valor)}, {"MOS", texto(r.MOS.valor)},
        {"SUB", texto(r.SUB.valor)}, {"FAM", texto(r.FAM.valor)}, {"PRC", texto(r.PRC.valor)},
        {"WGH", texto(r.WGH.valor)}, {"CAD", texto(r.CAD.valor)}, {"PRE", texto(r.PRE.valor)},
        {"TAR", texto(r.TAR.valor)}, {"ETQ", texto(r.ETQ.valor)}, {"CBA", texto(r.CBA.valor)},
        {"TYP", texto(r.TYP.valor)}, {"GPC", texto(r.GPC.valor)}, {"TRM1", texto(r.TRM1.valor)},
        {"TRM2", texto(r.TRM2.valor)}, {"PRC1", texto(r.PRC1.valor)},
        {"PRC2", texto(r.PRC2.valor)}, {"IVA", texto(r.IVA.valor)}, {"TEC", texto(r.TEC.valor)},
        {"JTEC", texto(r.JTEC.valor)}, {"MER", texto(r.MER.valor)}, {"NPR", texto(r.NPR.valor)},
        {"PRC100", texto(r.PRC100.valor)}, {"BAJA", texto(r.BAJA.valor)},
        {"ONKEY", texto(r.ONKEY.valor)}, {"TLarge", texto(r.TLarge.valor)},
        {"IMAGE", texto(r.IMAGE.valor)},
    };
    // clang-format on
    for (const auto& [c, v] : simples) {
        if (codigo == c) return v;
    }
    // A code that is neither indexed nor in the table gives "?".
    return "?";
}

// What the import makes of one field of the line: its value, or why it has none.
std::string valorDelCampo(const CampoFormato& c, std::string_view cortado) {
    // A false return from GuardarDato reports an unknown code. A RuntimeError thrown while
    // converting is shown with its number instead of ending the preview, so the remaining entries
    // are still listed.
    try {
        if (!GuardarDato(c.codigo, cortado, c.indice))
            return "unknown field code: the import stops";
        return valorGuardado(c.codigo, c.indice);
    } catch (const support::RuntimeError& e) {
        return fmt::format("error {}: {}", e.number(), e.description());
    }
}

std::string nombreCampo(const CampoFormato& c) {
    const bool indexado = c.codigo == "TXT" || c.codigo == "TLT" || c.codigo == "TARIF.";
    return indexado ? fmt::format("{}({})", c.codigo, c.indice) : c.codigo;
}

// Prints two rows of digits. The units row gives each column's last digit; the tens row shows a
// digit only at multiples of ten. Column 40 shows 4 above 0, and column 120 shows 2 above 0, since
// only the tens digit is kept.
void regla(std::size_t largo, std::FILE* salida) {
    std::string decenas(largo, ' ');
    std::string unidades(largo, ' ');
    for (std::size_t col = 1; col <= largo; ++col) {
        unidades[col - 1] = static_cast<char>('0' + col % 10);
        if (col % 10 == 0) decenas[col - 1] = static_cast<char>('0' + (col / 10) % 10);
    }
    fmt::print(salida, "{}\n{}\n", decenas, unidades);
}

void mostrarLinea(const FormatoFichero& formato, const std::string& linea, std::size_t numero,
                  const ReglaSalto& salto, std::FILE* salida) {
    // The length is in characters, not bytes, so it matches the ruler's columns and the skip test
    // below.
    const std::size_t largo = support::charLength(linea);
    fmt::print(salida, "\nline {} ({} characters)\n", numero, largo);
    // At least 10 columns, so the tens digit of column 10 appears even over an empty or short
    // line.
    regla(std::max<std::size_t>(largo, 10), salida);
    fmt::print(salida, "{}\n", linea);
    // Each line starts from an empty record, so values stored from the previous line do not show
    // through.
    LimpiarRegistro();
    for (std::size_t i = 0; i < formato.campos.size(); ++i) {
        const CampoFormato& c = formato.campos[i];
        const std::string columnas = fmt::format("{}-{}", c.inicio, c.fin);
        // The skip rule from the marker files: under tiendamt any field whose start column is not
        // below the line length is skipped; under ahorramas only a TAR field is. A negative start
        // is never skipped.
        const bool saltado = c.inicio >= 0 && static_cast<std::size_t>(c.inicio) >= largo &&
                             (salto.tiendamt || (salto.ahorramas && c.codigo == "TAR"));
        if (saltado) {
            fmt::print(salida, "{:>5}  {:<10} {:<9} skipped: starts past the end of the line\n",
                       i + 1, nombreCampo(c), columnas);
            continue;
        }
        // The cut text is kept as a string so the same text is shown quoted and passed to
        // valorDelCampo.
        const std::string cortado(TextoDelCampo(c, linea));
        fmt::print(salida, "{:>5}  {:<10} {:<9} {:<24} -> {}\n", i + 1, nombreCampo(c), columnas,
                   entreComillas(cortado), valorDelCampo(c, cortado));
    }
}

}  // namespace

// The file is opened in binary so CR bytes reach Medidor, which drops them at line ends itself.
// The error is 75 when the path exists but cannot be opened, and 53 when it does not exist.
std::size_t LineaMasLarga(const std::filesystem::path& datos) {
    Fichero f(std::fopen(datos.c_str(), "rb"), &std::fclose);
    if (!f) {
        throw support::RuntimeError(std::filesystem::exists(datos) ? 75 : 53,
                                    "cannot read " + datos.string());
    }
    Medidor medidor(support::CodePage::installation().isUtf8());
    // One 1 MiB buffer is reused for every read. Lines longer than the buffer are still measured
    // whole, because Medidor carries counts across blocks.
    std::string bloque(1 << 20, '\0');
    std::size_t n;
    while ((n = std::fread(bloque.data(), 1, bloque.size(), f.get())) > 0)
        medidor.bloque(bloque.data(), n);
    return medidor.terminar();
}

void MostrarRegla(const FormatoFichero& formato, const std::filesystem::path& datos,
                  std::size_t lineas, std::FILE* salida) {
    support::LineReader lector(datos, support::CodePage::installation(),
                               support::LineReader::Decoding::Lenient);
    // The skip rule is read once and applied to every line shown.
    const ReglaSalto salto = LeerReglaSalto();
    std::string linea;
    // Stops after `lineas` lines or at end of file, whichever comes first; with `lineas` 0 nothing
    // is shown. Lines are numbered from 1.
    for (std::size_t n = 1; n <= lineas && lector.next(linea); ++n)
        mostrarLinea(formato, linea, n, salto, salida);
}

}  // namespace ingesta::cli
