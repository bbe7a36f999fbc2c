// The integrator's tools of the ingesta command: the layout check with its ruler preview, the
// dry run and the JSON summary.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "importacion.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// estado is the command's exit status, or -1 when popen failed or the process did not exit
// normally.
struct Salida {
    int estado;
    std::string texto;  // standard output only
};

class Herramientas : public Importacion {
  protected:
    // Builds one shell line with the test's control folder, the display variables unset, and each
    // argument in single quotes. stderr is discarded, so texto is standard output alone.
    Salida ejecutar(const std::vector<std::string>& argumentos) const {
        std::string linea = fmt::format(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM INGESTA_CONTROL_DIR='{}' '{}'",
            control.string(), INGESTA_COMMAND);
        for (const auto& a : argumentos)
            linea += " '" + a + "'";
        Salida s{-1, {}};
        FILE* p = popen((linea + " 2>/dev/null").c_str(), "r");
        if (p == nullptr) return s;
        char buffer[4096];
        std::size_t n;
        // Reading to end of file before pclose means all the output is captured; pclose then waits
        // for the process and returns its status.
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            s.texto.append(buffer, n);
        const int st = pclose(p);
        s.estado = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return s;
    }

    // A background import of fart.dat on the fixture's folders. The extra arguments go after
    // --quiet.
    std::vector<std::string> importacion(const std::vector<std::string>& extra) const {
        std::vector<std::string> a{"import",     "fart.dat",    "--ntq",
                                   ntq.string(), "--files",     files.string(),
                                   "--base",     base.string(), "--quiet"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }

    // A layout of the fixture's columns with `entradas` in place of its fields.
    fs::path formato(const std::string& entradas) const {
        // The "1" header precedes the entries. The file goes in raiz, so the installation's own
        // fart.dat.fia is left as it is.
        const fs::path ruta = raiz / "prueba.fia";
        escribir(ruta, "1\r\n" + entradas);
        return ruta;
    }

    // Lines of the fixture's layout: three new articles, a changed price and a withdrawal
    // (blank text, price 0).
    void articulos() {
        // Code 5 already exists at 0.05, so its line at 990 is a price change. Per the counts
        // checked later, codes 1, 2 and 7 are new, all four get result 1, and the withdrawal of
        // code 8 gets 99.
        ejecutarSql(
            "insert into articulo (codigo, plu, codi_ident, euros, borrado) "
            "values (5, 5, 1, 0.05, 0)");
        datos({linea(1, 1, 1, 125, "MANZANA"), linea(2, 2, 2, 300, "PERA"),
               linea(5, 5, 1, 990, "UVA"), linea(7, 7, 9, 100, "KIWI"), linea(8, 8, 1, 0, "")});
    }
};

TEST_F(Herramientas, CheckFindsEachProblemOnceWithItsEntryNumber) {
    // Two valid entries come first, so each case's entry is number 3 and an overlap can name entry
    // 1 or 2.
    const std::string bien = "\"COD\",\"C\",1,6,0\r\n\"PRC\",\"P\",13,19,0\r\n";
    // The data line is 39 characters long, which is the bound the last case reaches past.
    escribir(raiz / "datos.dat", linea(1, 1, 1, 100, "X") + "\r\n");
    struct Caso {
        std::string entrada;  // the third entry
        std::string problema;
    };
    // Each case adds exactly one problem. The index bounds are TXT 0-121, TLT 0-11 and TARIF.
    // 0-10.
    const std::vector<Caso> casos{
        {"\"XYZ\",\"x\",20,21,0\r\n", "entry 3: unknown field code \"XYZ\""},
        {"\"TXT\",\"t\",20,39,122\r\n", "entry 3: index 122 of TXT is out of range 0-121"},
        {"\"TLT\",\"t\",20,20,12\r\n", "entry 3: index 12 of TLT is out of range 0-11"},
        {"\"TARIF.\",\"t\",20,26,11\r\n", "entry 3: index 11 of TARIF. is out of range 0-10"},
        {"\"CAD\",\"c\",25,22,0\r\n", "entry 3: CAD: start 25 is after end 22"},
        {"\"CAD\",\"c\",0,3,0\r\n", "entry 3: CAD: columns 0-3: columns count from 1"},
        {"\"CAD\",\"c\",5,8,0\r\n", "entry 3: CAD: columns 5-8 overlap entry 1 (COD, columns 1-6)"},
        {"\"CAD\",\"c\",14,15,0\r\n",
         "entry 3: CAD: columns 14-15 overlap entry 2 (PRC, columns 13-19)"},
        {"\"PRC\",\"p\",20,26,0\r\n", "entry 3: PRC is already at entry 2; this later entry wins"},
        {"\"TXT\",\"t\",20,45,0\r\n",
         "entry 3: TXT(0): columns 20-45 reach past the longest data line (39 characters)"},
    };
    // A layout with problems makes check exit with status 1, and the count line reports exactly
    // one.
    for (const Caso& caso : casos) {
        const Salida s = ejecutar({"check", formato(bien + caso.entrada).string(),
                                   (raiz / "datos.dat").string(), "--lines", "0"});
        EXPECT_EQ(s.estado, 1) << caso.entrada;
        EXPECT_THAT(s.texto, HasSubstr(caso.problema)) << s.texto;
        EXPECT_THAT(s.texto, HasSubstr("\n1 problems found\n")) << s.texto;
    }
    // A field enclosing another, which the editor accepts, is still an overlap.
    const Salida dentro =
        ejecutar({"check", formato("\"TXT\",\"t\",1,40,0\r\n\"COD\",\"c\",3,5,0\r\n").string()});
    EXPECT_THAT(dentro.texto, HasSubstr("entry 2: COD: columns 3-5 overlap entry 1 (TXT(0)"));
}

TEST_F(Herramientas, CheckOfACleanLayoutShowsHowTheLinesAreCut) {
    escribir(raiz / "datos.dat",
             linea(12, 3, 1, 1250, "MANZANA") + "\r\n" + linea(13, 4, 2, 990, "PERA") + "\r\n");
    const Salida s = ejecutar(
        {"check", (etc / "fart.dat.fia").string(), (raiz / "datos.dat").string(), "--lines", "1"});
    EXPECT_EQ(s.estado, 0) << s.texto;
    // The preview prints a ruler of tens and units, the line itself, then each entry with its
    // columns, raw text and converted value. Numbers lose their leading zeros ("000012" -> 12),
    // and text keeps its padding.
    EXPECT_THAT(s.texto,
                HasSubstr("no problems found\n\nline 1 (39 characters)\n"
                          "         1         2         3         \n"
                          "123456789012345678901234567890123456789\n"
                          "0000120003010001250MANZANA             \n"
                          "    1  COD        1-6       \"000012\"                 -> 12\n"
                          "    2  PLU        7-10      \"0003\"                   -> 3\n"
                          "    3  MOS        11-12     \"01\"                     -> 1\n"
                          "    4  PRC        13-19     \"0001250\"                -> 1250\n"
                          "    5  TXT(0)     20-39     \"MANZANA             \"   -> "
                          "\"MANZANA             \"\n"));
    EXPECT_THAT(s.texto, ::testing::Not(HasSubstr("line 2")));
    // A layout file that does not exist gives 64, distinct from the 1 for problems found.
    EXPECT_EQ(ejecutar({"check", (raiz / "nada.fia").string()}).estado, 64);
}

TEST_F(Herramientas, DryRunChangesNothingAndCountsAsTheRealImport) {
    articulos();
    // The raw bytes of the database file are compared, so any write at all would show.
    const std::string antes = leer(base);
    const Salida seco = ejecutar(importacion({"--dry-run", "--summary", "json"}));
    ASSERT_EQ(seco.estado, 0) << seco.texto;
    EXPECT_EQ(leer(base), antes);
    // The dry run leaves neither the result file nor the log file in ntq.
    EXPECT_FALSE(fs::exists(control / "fart.log"));
    EXPECT_FALSE(fs::exists(ntq / "logtessel.txt"));
    const auto js = nlohmann::json::parse(seco.texto);
    EXPECT_TRUE(js["dry_run"].get<bool>());
    EXPECT_EQ(js["new"], 3);

    // The real import runs on the same untouched database, so its counts must equal the dry run's.
    const Salida real = ejecutar(importacion({"--summary", "json"}));
    ASSERT_EQ(real.estado, 0) << real.texto;
    const auto jr = nlohmann::json::parse(real.texto);
    EXPECT_EQ(jr["counts"], js["counts"]);
    EXPECT_EQ(jr["status"], 0);
    EXPECT_EQ(jr["result_file"], (control / "fart.log").string());
    // The counts are those of the result file.
    std::map<std::string, int> cuentas;
    // A line such as "... --> 1 Cambio de Precio" counts under "1". For "... --> 99" no space
    // follows, so find returns npos and substr takes the rest of the line.
    for (const auto& l : resultado()) {
        const auto flecha = l.rfind(" --> ");
        ASSERT_NE(flecha, std::string::npos) << l;
        ++cuentas[l.substr(flecha + 5, l.find(' ', flecha + 5) - flecha - 5)];
    }
    EXPECT_EQ(jr["counts"], nlohmann::json(cuentas));
    // Four lines got 1 (three new articles and one price change) and the withdrawal got 99.
    EXPECT_EQ(cuentas, (std::map<std::string, int>{{"1", 4}, {"99", 1}}));
}

TEST_F(Herramientas, DryRunKilledMidwayLeavesTheDatabaseUnchanged) {
    std::vector<std::string> muchas;
    // 20000 lines make the import last long enough to be killed midway. PLUs cycle from 1 to 9000,
    // and sections alternate 2, 1.
    for (int i = 1; i <= 20000; ++i)
        muchas.push_back(linea(i, i % 9000 + 1, 1 + i % 2, 100 + i, "ARTICULO"));
    datos(muchas);
    const std::string antes = leer(base);
    // The copies go to a folder of the test, where the parent sees the import start writing.
    const fs::path temporal = raiz / "tmp";
    fs::create_directories(temporal);
    // The child sets its environment and replaces itself with the command. _exit(127) runs only if
    // execv returns, that is, if it failed.
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::setenv("INGESTA_CONTROL_DIR", control.c_str(), 1);
        ::setenv("TMPDIR", temporal.c_str(), 1);
        const auto a = importacion({"--dry-run"});
        // argv[0] is the command's path. The pointers refer to the strings in a, which stay alive
        // until execv.
        std::vector<char*> argv{const_cast<char*>(INGESTA_COMMAND)};
        for (const auto& x : a)
            argv.push_back(const_cast<char*>(x.c_str()));
        argv.push_back(nullptr);
        ::execv(INGESTA_COMMAND, argv.data());
        ::_exit(127);
    }
    // The dry run works on copies under TMPDIR. A fart.log in any copy's control folder shows that
    // the import has started writing.
    const auto importando = [&] {
        for (const auto& e : fs::directory_iterator(temporal)) {
            if (fs::exists(e.path() / "control" / "fart.log")) return true;
        }
        return false;
    };
    // The loop polls every 5 ms, up to 2000 times (about 10 s), then kills the child either way.
    for (int i = 0; i < 2000 && !importando(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(hijo, SIGKILL);
    int st = 0;
    ::waitpid(hijo, &st, 0);
    // A normal exit here means the import finished before the kill, so the test did not cover an
    // interrupted run.
    EXPECT_TRUE(WIFSIGNALED(st)) << "the dry run ended before it was killed";
    // The real database is byte-for-byte unchanged, and the real control folder has no result
    // file.
    EXPECT_EQ(leer(base), antes);
    EXPECT_EQ(consulta("select count(*) from articulo"), "0");
    EXPECT_FALSE(fs::exists(control / "fart.log"));
}

}  // namespace
}  // namespace ingesta::test
