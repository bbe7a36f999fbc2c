// Writes the sample files of the price-range and cattle-record benchmark, and the same rows as
// CSV for sqlite3's .import. Deterministic: the same arguments give the same bytes; plain ASCII.
//
//   ingesta_generar_tramos_fichas tramos LINES DATA LAYOUT CSV
//       tramos.dat of LINES lines for the articles 1 to LINES, its layout (COD, WGH, TRM1,
//       PRC1, TRM2, PRC2) and the CSV of the seven columns of `tramos`.
//   ingesta_generar_tramos_fichas fichas LINES DATA CSV
//       fichas.dat of LINES records (codes 1 to 999 over and over) and the CSV of the twenty
//       columns of `fichavacuno`.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fmt/format.h>

namespace {

struct Azar {
    std::uint64_t estado = 12345;
    int operator()(int n) {
        estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((estado >> 33) % static_cast<std::uint64_t>(n));
    }
};

int tramos(long lineas, const char* datos, const char* formato, const char* csv) {
    std::ofstream(formato, std::ios::binary)
        << "1\r\n\"COD\",\"Codigo\",1,6,0\r\n\"WGH\",\"Pesado\",7,7,0\r\n"
           "\"TRM1\",\"Tramo 1\",8,16,0\r\n\"PRC1\",\"Precio del Tramo 1\",17,25,0\r\n"
           "\"TRM2\",\"Tramo 2\",26,34,0\r\n\"PRC2\",\"Precio del Tramo 2\",35,43,0\r\n";
    std::ofstream d(datos, std::ios::binary), c(csv, std::ios::binary);
    c << "codigo,tramo1,euros1,precio1,tramo2,euros2,precio2,tran_tramo\n";
    Azar azar;
    for (long n = 1; n <= lineas; ++n) {
        const int t1 = 500 + azar(1000), p1 = 100 + azar(5000);
        const int t2 = t1 + 1000 + azar(2000), p2 = p1 / 2 + 1;
        const char wgh = azar(2) ? 'W' : 'U';
        d << fmt::format("{:06}{}{:9}{:9}{:9}{:9}\r\n", n, wgh, t1, p1, t2, p2);
        c << fmt::format("{},{},{},1,{},{},1,\n", n, t1 / 1000.0, p1 / 100.0, t2 / 1000.0,
                         p2 / 100.0);
    }
    return 0;
}

int fichas(long lineas, const char* datos, const char* csv) {
    std::ofstream d(datos, std::ios::binary), c(csv, std::ios::binary);
    c << "codigo,Identificador,codNacimiento,codCrianza,codSacrificio,codDespiece,"
         "codProduccion,RSIsacrificio,RSIdespiece,Categoria,Raza,Lote,Texto,Edad,Sexo,Peso,"
         "Fecha_Nac,Fecha_Sac,Fecha_Des,tranficha\n";
    Azar azar;
    for (long n = 0; n < lineas; ++n) {
        const int codigo = static_cast<int>(n % 999) + 1;
        const std::string id = fmt::format("ES{:010}", azar(1000000000));
        const int raza = azar(100), categoria = azar(9) + 1, edad = azar(60) + 6;
        const double peso = 150 + azar(3000) / 10.0;
        const char sexo = azar(2) ? 'M' : 'H';
        const std::string nac =
            fmt::format("{:02}{:02}{:02}", azar(28) + 1, azar(12) + 1, azar(30));
        d << fmt::format(
            "{:03}{:<20}{:3}{:3}{:3}{:3}{:3}{:<20}{:<20}{:5}{:5}{:<20}{:<25}{:3}{}"
            "{:6.1f}{}{}{}\r\n",
            codigo, id, 724, 724, 724, 724, 724, "10.12345/B", "10.54321/M", categoria, raza,
            fmt::format("L-{}", n), "Anojo", edad, sexo, peso, nac, "010125", "020125");
        c << fmt::format(
            "{},{},724,724,724,724,724,10.12345/B,10.54321/M,{},{},L-{},Anojo,{},{},{},"
            "{},2025-01-01,2025-01-02,\n",
            codigo, id, categoria, raza, n, edad, sexo, peso, nac);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string que = argc > 1 ? argv[1] : "";
    if (que == "tramos" && argc == 6) return tramos(std::atol(argv[2]), argv[3], argv[4], argv[5]);
    if (que == "fichas" && argc == 5) return fichas(std::atol(argv[2]), argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: ingesta_generar_tramos_fichas tramos LINES DATA LAYOUT CSV\n"
                 "       ingesta_generar_tramos_fichas fichas LINES DATA CSV\n");
    return 64;
}
