// The host export pre-pass: the bytes are one line of the export, converted into a line of
// fart.dat. The name keeps its length through the character mapping, and a written line holds
// at least every fixed column.
#include <cstdlib>

#include "ingesta/frmimportar/linea_gigante.h"
#include "scratch.h"
#include "support/codepage.h"
#include "support/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const support::CodePage windows = support::CodePage::named("Windows-1252");
    const std::string line = windows.decodeLenient(fuzz::asText(data, size));
    if (support::charLength(ingesta::normalizaTexto(line)) != support::charLength(line))
        std::abort();
    const ingesta::LineaGigante converted = ingesta::ConvertirLineaGigante(line);
    constexpr std::size_t kFixedColumns = 2 + 4 + 6 + 2 + 25 + 7 + 1;
    if (converted.estado == ingesta::LineaGigante::Estado::Escrita &&
        support::charLength(converted.fart) < kFixedColumns)
        std::abort();
    return 0;
}
