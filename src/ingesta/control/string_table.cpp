/*
 * Holds the resource texts in a compiled table with one row per number within a block and one
 * column per language. LoadResString splits a resource number into its thousands, which choose the
 * column, and the rest, which it finds by binary search. Res adds the thread's Idioma to a base
 * number first, so one number serves every language.
 */
#include "ingesta/control/string_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "ingesta/control/var_publics.h"
#include "support/runtime_error.h"

namespace ingesta {

namespace {

// numero is the number within a block, from 0 to 999.
struct Texto {
    int numero;
    std::string_view es, en, pt, de;
};

// One row per number of a block; the column chooses the block. Kept sorted by number.
constexpr std::array kTextos{
    Texto{10, "Subsección", "Subsection", "Subsecção", "Unterabteilung"},
    Texto{23, "Código de barras", "Bar code", "Código de barras", "Strichcode"},
    Texto{38, "Borrar", "Delete", "Apagar", "Löschen"},
    Texto{48, "Descripción", "Description", "Descriç", "Beschreibung"},
    Texto{67, "Familia", "FAMILY", "Família", "Familie"},
    Texto{71, "Precio", "PRICE", "Preço", "Preis"},
    Texto{72, "Caducidad", "CADUCITY", "Fora de Prazo", "Verfallsdatum"},
    Texto{73, "Consumo preferente", "Best Before", "Data de Validade", "Mindestens haltbar bis"},
    Texto{74, "Tara", "TARE", "Tara", "Tara"},
    Texto{79, "Pesado", "Weighed", "Pesado", "Gewogen"},
    Texto{80, "No pesado", "Non-weighed", "Não pesado", "Nicht gewogen"},
    Texto{89, "Código", "CODE", "Código", "Code"},
    Texto{152, "Espere por favor", "Please wait", "Espere por favor", "Bitte warten"},
    Texto{223, "Tabla:", "Table:", "Tabela:", "Tabelle:"},
    Texto{258, "Configuración", "Configuration", "Configuração", "Konfiguration"},
    Texto{287, "Aceptar", "&Accept", "Aceitar", "&Übernehmen"},
    Texto{288, "Cancelar", "&Cancel", "Cancelar", "&Abbrechen"},
    Texto{302, "Mostrador", "Counter", "Balcão", "Theke"},
    Texto{325, "Tecla", "KEY:", "Tecla", "Taste:"},
    Texto{392, "Error de formato", "Format error", "Error de formato", "Formatfehler"},
    Texto{537, "Línea", "Line", "Linha", "Zeile"},
    Texto{539, "Texto", "Text", "Texto", "Text"},
    Texto{550, "Añadir", "Add", "Adicionar", "Hinzufügen"},
    Texto{552, "Nombre", "Name", "Nome", "Name"},
    Texto{553, "Tipo de IVA", "IVA", "Tipo de IVA", "MwSt.-Satz"},
    Texto{566, "Ambos Sistemas", "Both Systems", "Ambos Sistemas", "Beide Systeme"},
    Texto{623, "Etiqueta", "Label", "Etiqueta", "Etikett"},
    Texto{633, "Fichero de Importación", "Import File", "Ficheiro de Importação", "Importdatei"},
    Texto{638, "Grupos de Conservación", "Conservation Groups", "Grupos de Conservação",
          "Lagerungsgruppen"},
    Texto{650, "Precio del Tramo", "Spr Price", "Preço do Trecho", "Staffelpreis"},
    Texto{651, "Tramo", "Zone", "Trecho", "Staffel"},
    Texto{745, "Fichero", "File", "Ficheiro", "Datei"},
    Texto{774, "Configurar", "Configure", "Configurar", "Konfigurieren"},
    Texto{780, "Inicio", "Start", "Inicio", "Anfang"},
    Texto{781, "Fin", "End", "Fim", "Ende"},
    Texto{795, "No se puede insertar el elemento en esa posición",
          "Field Can't be added in that place", "Não se pode inserir ou aumentar essa posição",
          "Das Feld kann an dieser Stelle nicht eingefügt werden"},
    Texto{893, "Fuente", "Font ", "Fluente", "Schrift"},
    Texto{916, "Campo", "Field", "-", "Feld"},
};

// This enforces at compile time the order lower_bound depends on, so a row inserted out of order
// fails to build.
static_assert(std::is_sorted(kTextos.begin(), kTextos.end(),
                             [](const Texto& a, const Texto& b) { return a.numero < b.numero; }));

// Any block above 2 gives the German column; LoadResString lets only block 3 reach it.
std::string_view textoDelBloque(const Texto& t, int bloque) {
    switch (bloque) {
        case 0:
            return t.es;
        case 1:
            return t.en;
        case 2:
            return t.pt;
        default:
            return t.de;
    }
}

}  // namespace

std::string LoadResString(int numero) {
    // Example: 1537 gives block 1 and number 537, which is "Line"; 2537 gives "Linha".
    const int bloque = numero / 1000;
    const int dentro = numero % 1000;
    auto it = std::lower_bound(kTextos.begin(), kTextos.end(), dentro,
                               [](const Texto& t, int n) { return t.numero < n; });
    // The text is not found when the number is negative, when the block is above 3 (4010 fails
    // although row 10 exists), or when no row matches (999).
    if (numero < 0 || bloque > 3 || it == kTextos.end() || it->numero != dentro) {
        throw support::RuntimeError(kErrRecursoNoEncontrado,
                                    fmt::format("Resource with identifier {} not found", numero));
    }
    // The string_view is copied into an owned string.
    return std::string(textoDelBloque(*it, bloque));
}

std::string Res(int numero) {
    // Example: Res(71) with Idioma 2000 loads 2071, "Preço"; with 0 it loads 71, "Precio".
    return LoadResString(numero + varPublics().Idioma);
}

}  // namespace ingesta
