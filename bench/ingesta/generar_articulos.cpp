// Writes a sample article file of N lines, its .fia layout and, when asked, the same rows as a
// CSV of the same 60 columns (for sqlite3's .import). Deterministic: the same arguments give
// the same bytes. The lines are plain ASCII, which every code page reads alike.
//
//   ingesta_generar LINES DATA LAYOUT [CSV] [--demo] [--narrow]
//
// --narrow writes the 14 fields a small host sends (codes, price, sale type, dates, tare,
// label, barcode, VAT and one text line) instead of 60, so that the cost every record pays
// whatever its width shows.
//
// --demo mixes in the records an import must tell apart: repeated codes (unchanged and with a
// new price), blank lines, a withdrawal (no text, price 0), a zero price with a text, and a
// shrinkage above 99.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace {

struct Campo {
    const char* codigo;
    const char* descripcion;
    int ancho;
    int indice;
};

// 60 fields: the record's scalar fields, ten font slots, 21 text lines and ten tariffs.
std::vector<Campo> campos() {
    std::vector<Campo> c = {
        {"COD", "Código", 6, 0},       {"PLU", "Plu", 4, 0},       {"MOS", "Mostrador", 2, 0},
        {"SUB", "Subsección", 3, 0},   {"FAM", "Familia", 4, 0},   {"PRC", "Precio", 7, 0},
        {"WGH", "Pesado", 1, 0},       {"CAD", "Caducidad", 3, 0}, {"PRE", "Preferente", 3, 0},
        {"TAR", "Tara", 5, 0},         {"ETQ", "Etiqueta", 2, 0},  {"CBA", "Barras", 13, 0},
        {"GPC", "Conservación", 2, 0}, {"IVA", "IVA", 1, 0},       {"MER", "Merma", 3, 0},
        {"NPR", "Paquete", 2, 0},      {"PRC100", "100 g", 1, 0},  {"ONKEY", "Tecla", 1, 0},
        {"IMAGE", "Imagen", 16, 0},
    };
    for (int i = 0; i < 10; ++i)
        c.push_back({"TLT", "Tipo de letra", 1, i});
    c.push_back({"TXT", "Texto", 24, 0});
    for (int i = 1; i <= 20; ++i)
        c.push_back({"TXT", "Texto", 8, i});
    for (int i = 1; i <= 10; ++i)
        c.push_back({"TARIF.", "Tarifa", 7, i});
    return c;
}

// The narrow layout: the first 12 fields of the wide one, VAT and text line 0.
std::vector<Campo> camposEstrechos() {
    const std::vector<Campo> todos = campos();
    std::vector<Campo> c(todos.begin(), todos.begin() + 12);
    c.push_back(todos[13]);  // IVA
    c.push_back(todos[29]);  // TXT 0
    return c;
}

// The values of the narrow fields, picked from those of the wide layout.
std::vector<std::string> estrechos(const std::vector<std::string>& v) {
    std::vector<std::string> e(v.begin(), v.begin() + 12);
    e.push_back(v[13]);
    e.push_back(v[29]);
    return e;
}

// A small linear congruential generator: the same sequence on every machine.
struct Azar {
    std::uint64_t estado;
    std::uint32_t operator()(std::uint32_t n) {
        estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(estado >> 33) % n;
    }
};

const char* const kNombres[] = {"MANZANA GOLDEN", "PERA CONFERENCIA", "JAMON SERRANO",
                                "QUESO MANCHEGO", "LOMO EMBUCHADO",   "PLATANO CANARIAS",
                                "TOMATE RAMA",    "SALMON AHUMADO",   "POLLO ENTERO",
                                "NARANJA ZUMO",   "CHORIZO PICANTE",  "ACEITUNA VERDE"};

struct Articulo {
    int cod, plu, mos, sub, fam, prc, cad, pre, tar, etq, gpc, iva, mer, npr;
    bool pesado, prc100, onkey;
    std::string cba, imagen, texto;
    int tlt[10];
    int tarifa[10];
};

Articulo inventar(int n, Azar& azar) {
    Articulo a{};
    a.cod = n;
    a.plu = n % 9999 + 1;
    a.mos = static_cast<int>(azar(4)) + 1;
    a.sub = static_cast<int>(azar(20));
    a.fam = static_cast<int>(azar(50)) + 1;
    a.prc = static_cast<int>(azar(5000)) + 50;
    a.cad = static_cast<int>(azar(30));
    a.pre = static_cast<int>(azar(60));
    a.tar = static_cast<int>(azar(50));
    a.etq = static_cast<int>(azar(9)) + 1;
    a.gpc = static_cast<int>(azar(5));
    a.iva = static_cast<int>(azar(3)) + 1;
    a.mer = static_cast<int>(azar(10));
    a.npr = static_cast<int>(azar(10));
    a.pesado = azar(2) == 0;
    a.prc100 = azar(4) == 0;
    a.onkey = azar(5) != 0;
    a.cba = fmt::format("84{:010}", azar(1000000000));  // 12 digits: the check digit is added
    a.imagen = fmt::format("art{:06}.jpg", n);
    a.texto = fmt::format("{} {}", kNombres[azar(12)], n);
    for (int& t : a.tlt)
        t = static_cast<int>(azar(4));
    for (int& t : a.tarifa)
        t = static_cast<int>(azar(3)) == 0 ? 0 : a.prc + static_cast<int>(azar(200));
    return a;
}

// The values of the 60 fields in layout order, as texts.
std::vector<std::string> valores(const Articulo& a) {
    std::vector<std::string> v = {
        fmt::format("{:06}", a.cod),
        fmt::format("{:04}", a.plu),
        fmt::format("{:02}", a.mos),
        fmt::format("{:03}", a.sub),
        fmt::format("{:04}", a.fam),
        fmt::format("{:07}", a.prc),
        a.pesado ? "P" : "U",
        fmt::format("{:03}", a.cad),
        fmt::format("{:03}", a.pre),
        fmt::format("{:05}", a.tar),
        fmt::format("{:02}", a.etq),
        a.cba,
        fmt::format("{:02}", a.gpc),
        fmt::format("{}", a.iva),
        fmt::format("{:03}", a.mer),
        fmt::format("{:02}", a.npr),
        a.prc100 ? "1" : "0",
        a.onkey ? "1" : "0",
        a.imagen,
    };
    for (int t : a.tlt)
        v.push_back(fmt::format("{}", t));
    v.push_back(a.texto);
    for (int i = 1; i <= 20; ++i)
        v.push_back(i <= 2 ? fmt::format("LIN{:02}", i) : "");
    for (int t : a.tarifa)
        v.push_back(fmt::format("{:07}", t));
    return v;
}

std::string lineaFija(const std::vector<Campo>& c, const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < c.size(); ++i) {
        std::string x = v[i].substr(0, static_cast<std::size_t>(c[i].ancho));
        x.resize(static_cast<std::size_t>(c[i].ancho), ' ');
        s += x;
    }
    return s;
}

std::string lineaCsv(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) s += ',';
        s += '"' + v[i] + '"';
    }
    return s;
}

void escribirFormato(const std::string& ruta, const std::vector<Campo>& c) {
    std::ofstream f(ruta, std::ios::binary);
    f << "0\r\n";
    int inicio = 1;
    for (const Campo& x : c) {
        // Layouts are Windows-1252; the descriptions are written as such.
        std::string d = x.descripcion;
        std::string cp;
        for (std::size_t i = 0; i < d.size(); ++i) {
            const auto b = static_cast<unsigned char>(d[i]);
            if (b == 0xC3 && i + 1 < d.size()) {
                cp += static_cast<char>(static_cast<unsigned char>(d[++i]) + 0x40);
            } else {
                cp += d[i];
            }
        }
        f << fmt::format("\"{}\",\"{}\",{},{},{}\r\n", x.codigo, cp, inicio, inicio + x.ancho - 1,
                         x.indice);
        inicio += x.ancho;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool demo = false;
    bool estrecho = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--demo") == 0) {
            demo = true;
        } else if (std::strcmp(argv[i], "--narrow") == 0) {
            estrecho = true;
        } else {
            args.emplace_back(argv[i]);
        }
    }
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: ingesta_generar LINES DATA LAYOUT [CSV] [--demo] [--narrow]\n");
        return 64;
    }
    const int lineas = std::stoi(args[0]);
    const std::vector<Campo> c = estrecho ? camposEstrechos() : campos();
    escribirFormato(args[2], c);
    std::ofstream datos(args[1], std::ios::binary);
    std::ofstream csv;
    if (args.size() > 3) {
        csv.open(args[3], std::ios::binary);
        for (std::size_t i = 0; i < c.size(); ++i) {
            csv << (i ? "," : "") << c[i].codigo << (c[i].indice ? std::to_string(c[i].indice) : "")
                << "_" << i;
        }
        csv << "\n";
    }
    Azar azar{20240611};
    std::vector<Articulo> hechos;
    for (int n = 1; n <= lineas; ++n) {
        Articulo a = inventar(n, azar);
        if (demo && n % 50 == 0) {
            datos << "\r\n";
            continue;
        }
        if (demo && n % 45 == 0 && !hechos.empty()) {
            a = hechos[hechos.size() / 2];  // the same record again: unchanged
        } else if (demo && n % 40 == 0 && !hechos.empty()) {
            a = hechos[hechos.size() / 3];
            a.prc += 10;  // a new price
        } else if (demo && n == 77) {
            a.mer = 120;  // shrinkage above 99: rejected
        } else if (demo && n == 88) {
            a.prc = 0;  // zero price, rejected with --reject-zero-price
        } else if (demo && n == 99) {
            a.prc = 0;  // no text and no price: a withdrawal
            a.texto.clear();
        }
        hechos.push_back(a);
        const std::vector<std::string> v = estrecho ? estrechos(valores(a)) : valores(a);
        datos << lineaFija(c, v) << "\r\n";
        if (csv.is_open()) csv << lineaCsv(v) << "\n";
    }
    return datos.good() ? 0 : 1;
}
