/*
 * Turns an import's result file into a Resumen and prints it. LeerResultado counts, by code, the
 * lines that end in a " --> code" mark, and keeps the first few lines of each code. ImprimirEnSeco
 * prints those counts as a dry-run report against a fixed list of classes. ImprimirJson prints the
 * same data as one JSON object. TextoEstado gives the text for an import status.
 */
#include "resumen.h"

#include <charconv>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/codepage.h"
#include "support/line_file.h"

namespace ingesta::cli {

namespace {

// The code of a result line: the digits after its last " --> ", or nothing.
std::optional<int> codigoDeLinea(std::string_view linea) {
    const auto flecha = linea.rfind(" --> ");
    if (flecha == std::string_view::npos) return std::nullopt;
    // Skips the five characters of the arrow, so "x --> 14 y" leaves "14 y".
    const std::string_view resto = linea.substr(flecha + 5);
    int codigo = 0;
    const auto [fin, ec] = std::from_chars(resto.data(), resto.data() + resto.size(), codigo);
    if (ec != std::errc{} || fin == resto.data()) return std::nullopt;
    // The number must end the line or be followed by a space, so "14a" is not read as 14.
    if (fin != resto.data() + resto.size() && *fin != ' ') return std::nullopt;
    return codigo;
}

std::size_t cuenta(const Resumen& r, int codigo) {
    const auto it = r.porCodigo.find(codigo);
    return it == r.porCodigo.end() ? 0 : it->second;
}

constexpr struct {
    int codigo;
    const char* clase;
} kClases[] = {
    {1, "new or changed"},
    {4, "unchanged"},
    {14, "rejected, no article code or section"},
    {15, "rejected, counter number"},
    {22, "rejected, wrong data"},
    {50, "rejected, zero price"},
    {96, "not processed (adicional.dat, code 0)"},
    {99, "withdrawn"},
};

}  // namespace

void LeerResultado(const std::filesystem::path& ruta, std::size_t primeras, Resumen& r) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruta, ec)) return;
    r.resultado = ruta;
    support::LineReader lector(ruta, support::CodePage::installation(),
                               support::LineReader::Decoding::Lenient);
    std::string linea;
    while (lector.next(linea)) {
        const auto codigo = codigoDeLinea(linea);
        // Lines without a code are neither counted nor kept.
        if (!codigo) continue;
        ++r.lineas;
        ++r.porCodigo[*codigo];
        auto& lista = r.primeras[*codigo];
        // primeras limits how many lines are kept per code; with 3, a fourth line of code 1 is
        // counted but not stored.
        if (lista.size() < primeras) lista.push_back(linea);
    }
}

std::string TextoEstado(int estado) {
    switch (estado) {
        case 0:
            return "finished";
        case 1:
            return "stopped on a cancel request";
        case 2:
            return "cancelled by the user";
        case 4:
            return "under way";
        case 10:
            return "layout missing";
        case 11:
            return "input missing";
        case 12:
            return "run-time error";
        case 18:
            return "format error";
        default:
            return "status " + std::to_string(estado);
    }
}

void ImprimirEnSeco(const Resumen& r, const std::vector<std::string>& conversoresOmitidos) {
    fmt::print("dry run of {}: nothing was changed\n", r.fichero);
    for (const auto& c : conversoresOmitidos)
        fmt::print("not run in a dry run: {}\n", c);
    fmt::print("status: {} ({})\n", r.estado, TextoEstado(r.estado));
    fmt::print("records: {}\n", r.lineas);
    if (r.nuevos) {
        // Code 1 counts new and changed articles together, so the changed count is what remains
        // after the new ones: 10 code-1 lines with 4 new gives 6. A negative result prints as 0.
        const long cambiados = static_cast<long>(cuenta(r, 1)) - *r.nuevos;
        fmt::print("  new:       {}\n  changed:   {}\n", *r.nuevos, cambiados < 0 ? 0 : cambiados);
    }
    for (const auto& [codigo, clase] : kClases) {
        // When new and changed are printed separately, the combined code-1 line is skipped.
        if (codigo == 1 && r.nuevos) continue;
        fmt::print("  {:>2} {}: {}\n", codigo, clase, cuenta(r, codigo));
    }
    for (const auto& [codigo, lineas] : r.primeras) {
        fmt::print("first lines of {}:\n", codigo);
        for (const auto& l : lineas)
            fmt::print("  {}\n", l);
    }
}

void ImprimirJson(const Resumen& r, bool enSeco) {
    nlohmann::ordered_json j;
    j["status"] = r.estado;
    j["status_text"] = TextoEstado(r.estado);
    j["file"] = r.fichero;
    nlohmann::ordered_json cuentas = nlohmann::ordered_json::object();
    for (const auto& [codigo, n] : r.porCodigo)
        cuentas[std::to_string(codigo)] = n;
    j["counts"] = cuentas;
    j["records"] = r.lineas;
    j["new"] = r.nuevos ? nlohmann::ordered_json(*r.nuevos) : nullptr;
    j["duration_s"] = r.segundos;
    // In a dry run the result file and the log belong to the temporary copies, which are deleted
    // when the run ends, so both are written as null.
    j["result_file"] =
        r.resultado && !enSeco ? nlohmann::ordered_json(r.resultado->string()) : nullptr;
    j["log"] = enSeco ? nullptr : nlohmann::ordered_json(r.log.string());
    j["dry_run"] = enSeco;
    fmt::print("{}\n", j.dump());
}

}  // namespace ingesta::cli
