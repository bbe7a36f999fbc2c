/*
 * Checks a layout's entries for mistakes that would make an import cut or store the wrong field,
 * and records each one as a Problema with its entry number counted from 1. RevisarFormato runs
 * three separate passes over the same entries: one checks each entry's code, index and columns,
 * one looks for repeated code and index pairs, and one sweeps for overlapping column ranges. The
 * overlap sweep skips entries with unusable columns, so a bad range is reported once and not again
 * as an overlap. Each pass appends problems in its own order, and a final stable sort by entry
 * number gathers them per entry.
 */
#include "revisar_formato.h"

#include <algorithm>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "ingesta/importararticulos/catalogo_campos.h"
#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta::cli {

namespace {

// The highest index each indexed code accepts; the other codes ignore theirs.
std::optional<int> indiceMaximo(const std::string& codigo) {
    // Only these three codes are indexed. Every other code gets nullopt, so nombre prints it bare
    // and revisarRepetidos treats its index as 0.
    if (codigo == "TXT") return kIndiceTxtMax;
    if (codigo == "TLT") return kTiposLetra - 1;
    if (codigo == "TARIF.") return kTarifas - 1;
    return std::nullopt;
}

// The name used in every message: an indexed code carries its index (TXT with index 3 prints as
// TXT(3)), and any other code prints alone.
std::string nombre(const CampoFormato& c) {
    return indiceMaximo(c.codigo) ? fmt::format("{}({})", c.codigo, c.indice) : c.codigo;
}

// This is the same rule revisarEntrada enforces: start from 1 and end not before start. The
// overlap sweep uses it to leave out entries that were already reported.
bool columnasValidas(const CampoFormato& c) {
    return c.inicio >= 1 && c.fin >= c.inicio;
}

// `n` is the entry number counted from 1. An unknown code and a bad index are each reported on
// their own. The column checks form an else-if chain, so an entry gets at most one column problem:
// columns below 1 hide a reversed range, and the past-the-line check runs only on a valid range
// and only when the longest line is known.
void revisarEntrada(const CampoFormato& c, std::size_t n, std::optional<std::size_t> largo,
                    std::vector<Problema>& problemas) {
    if (BuscarEnCatalogo(c.codigo) == nullptr) {
        problemas.push_back({n, fmt::format("unknown field code \"{}\"", c.codigo)});
    }
    if (const auto maximo = indiceMaximo(c.codigo);
        maximo && (c.indice < 0 || c.indice > *maximo)) {
        problemas.push_back(
            {n, fmt::format("index {} of {} is out of range 0-{}", c.indice, c.codigo, *maximo)});
    }
    if (c.inicio < 1 || c.fin < 1) {
        problemas.push_back({n, fmt::format("{}: columns {}-{}: columns count from 1", nombre(c),
                                            c.inicio, c.fin)});
    } else if (c.inicio > c.fin) {
        problemas.push_back({n, fmt::format("{}: start {} is after end {}: nothing is cut",
                                            nombre(c), c.inicio, c.fin)});
    } else if (largo && static_cast<std::size_t>(c.fin) > *largo) {
        problemas.push_back({n, fmt::format("{}: columns {}-{} reach past the longest data line "
                                            "({} characters)",
                                            nombre(c), c.inicio, c.fin, *largo)});
    }
}

// The same code and index twice: the later entry wins, which is rarely meant.
void revisarRepetidos(const std::vector<CampoFormato>& campos, std::vector<Problema>& problemas) {
    // The key is code plus index. Unindexed codes use index 0, so a stray index does not make two
    // entries look distinct. The value is the number of the first entry that held the key.
    std::map<std::pair<std::string, int>, std::size_t> vistos;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const CampoFormato& c = campos[i];
        const int indice = indiceMaximo(c.codigo) ? c.indice : 0;
        // try_emplace keeps the first entry's number. With repeats at entries 2, 5 and 9, problems
        // are raised at 5 and at 9, and both name entry 2.
        const auto [pos, nuevo] = vistos.try_emplace({c.codigo, indice}, i + 1);
        if (!nuevo) {
            problemas.push_back({i + 1, fmt::format("{} is already at entry {}; this later entry "
                                                    "wins",
                                                    nombre(c), pos->second)});
        }
    }
}

// Sweeps the fields by start column, remembering the one that reaches furthest: a field that
// starts before that one ends overlaps it, enclosed fields included. One pass after the sort,
// so a layout of thousands of entries is checked at once.
void revisarSolapes(const std::vector<CampoFormato>& campos, std::vector<Problema>& problemas) {
    // Entries with invalid columns stay out of the sweep, because revisarEntrada has already
    // reported them.
    std::vector<std::size_t> orden;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (columnasValidas(campos[i])) orden.push_back(i);
    }
    // stable_sort keeps file order among fields with the same start. Of two fields starting at
    // column 5, the earlier entry becomes the reference and the later one is reported.
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        return campos[a].inicio < campos[b].inicio;
    });
    std::optional<std::size_t> alcance;  // the field that ends furthest so far
    for (const std::size_t i : orden) {
        const CampoFormato& c = campos[i];
        // Each field is compared with the field that reaches furthest, not with the previous one,
        // so an enclosing field catches everything inside it. With 1-20, 3-5 and 8-10, both 3-5
        // and 8-10 are reported against 1-20. Columns are inclusive, so 1-5 and 5-9 overlap.
        if (alcance && c.inicio <= campos[*alcance].fin) {
            const CampoFormato& otro = campos[*alcance];
            problemas.push_back({i + 1, fmt::format("{}: columns {}-{} overlap entry {} ({}, "
                                                    "columns {}-{})",
                                                    nombre(c), c.inicio, c.fin, *alcance + 1,
                                                    nombre(otro), otro.inicio, otro.fin)});
        }
        // The reference is replaced only by a field that ends strictly further, so on a tie the
        // earlier-sorted field stays the one named.
        if (!alcance || c.fin > campos[*alcance].fin) alcance = i;
    }
}

}  // namespace

std::vector<Problema> RevisarFormato(const FormatoFichero& formato,
                                     std::optional<std::size_t> lineaMasLarga) {
    std::vector<Problema> problemas;
    for (std::size_t i = 0; i < formato.campos.size(); ++i) {
        revisarEntrada(formato.campos[i], i + 1, lineaMasLarga, problemas);
    }
    revisarRepetidos(formato.campos, problemas);
    revisarSolapes(formato.campos, problemas);
    // The stable sort by entry puts each entry's problems together and keeps the pass order within
    // an entry: entry checks, then repetition, then overlap.
    std::stable_sort(problemas.begin(), problemas.end(),
                     [](const Problema& a, const Problema& b) { return a.entrada < b.entrada; });
    return problemas;
}

}  // namespace ingesta::cli
