/*
 * Runs the ingesta command as a child process and checks its exit codes and messages. ejecutar
 * builds one shell line: it removes the display variables, single-quotes each argument, merges
 * standard error into the captured output and decodes the wait status. Each test starts from the
 * Instalacion fixture's folders (ntq, files, raiz) and adds base, a database path that stays
 * absent until a test runs initdb. rutas and con put together argument lists, so the same folder
 * options follow each subcommand. Besides success, the tests expect exit codes 10, 11, 12, 64 and
 * 69, plus plain nonzero refusals.
 */
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instalacion.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;

// Result of one run; estado is -1 when popen failed or the child did not exit normally, which no
// real exit status (0 to 255) can equal.
struct Salida {
    int estado;
    std::string texto;  // standard output and standard error together
};

class Comando : public Instalacion {
  protected:
    // Runs the ingesta command with `argumentos` (single-quoted, no display).
    Salida ejecutar(const std::vector<std::string>& argumentos) {
        // Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM is what makes form and configure
        // end with 69 in WindowsWithoutADisplaySaySo; the quotes keep a path with spaces as one
        // shell word.
        std::string linea = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                            std::string(INGESTA_COMMAND) + "'";
        for (const auto& a : argumentos)
            linea += " '" + a + "'";
        // Error output goes into the same pipe, so usage and error messages land in texto and can
        // be searched.
        linea += " 2>&1";
        Salida s{-1, {}};
        FILE* p = popen(linea.c_str(), "r");
        if (p == nullptr) return s;
        char buffer[4096];
        std::size_t n;
        // The pipe is drained to its end before pclose, which waits for the child, so estado is
        // that of the finished process.
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            s.texto.append(buffer, n);
        const int st = pclose(p);
        s.estado = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return s;
    }

    // The three folder options every import-like subcommand needs, in the order --ntq, --files,
    // --base.
    std::vector<std::string> rutas() const {
        return {"--ntq", ntq.string(), "--files", files.string(), "--base", base.string()};
    }

    // a is taken by value and b is appended to that copy, so the caller's lists, often
    // temporaries, stay unchanged.
    std::vector<std::string> con(std::vector<std::string> a,
                                 const std::vector<std::string>& b) const {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    void SetUp() override {
        Instalacion::SetUp();
        // Set after the fixture's SetUp because it is built from raiz; nothing creates the file
        // here, so each test sees it missing until it runs initdb.
        base = raiz / "gestion.db";
    }

    fs::path base;
};

TEST_F(Comando, VersionAndHelp) {
    // Compared exactly, trailing newline included.
    EXPECT_EQ(ejecutar({"version"}).texto, "1.0.1\n");
    const Salida ayuda = ejecutar({"--help"});
    EXPECT_EQ(ayuda.estado, 0);
    for (const char* palabra : {"initdb", "import", "tramos", "fichas", "form", "configure",
                                "--ntq", "--quiet", "--reject-zero-price", "--c9cod"}) {
        EXPECT_NE(ayuda.texto.find(palabra), std::string::npos) << palabra;
    }
}

TEST_F(Comando, InitdbCreatesTheManagementDatabaseOnce) {
    // A second initdb on the same path must fail and name that path in its message.
    EXPECT_EQ(ejecutar({"initdb", base.string()}).estado, 0);
    EXPECT_TRUE(fs::is_regular_file(base));
    const Salida otra = ejecutar({"initdb", base.string()});
    EXPECT_NE(otra.estado, 0);
    EXPECT_NE(otra.texto.find(base.string()), std::string::npos);
}

TEST_F(Comando, BadInputEndsWithAMessageAndWritesNothing) {
    struct Caso {
        std::vector<std::string> argumentos;
        const char* mensaje;
    };
    // Each case must fail before writing anything: no subcommand, no --base, a --base that names
    // no file yet, a --ntq folder that does not exist, import without FILE, and an unknown
    // subcommand.
    const std::vector<Caso> casos{
        {{}, "subcommand"},
        {con({"import", "fart.dat"}, {"--ntq", ntq.string(), "--files", files.string()}),
         "--base is required"},
        {con({"import", "fart.dat"},
             {"--ntq", ntq.string(), "--files", files.string(), "--base", base.string()}),
         "--base: no such database file"},
        {con({"import", "fart.dat"}, {"--ntq", (raiz / "nada").string(), "--files", files.string(),
                                      "--base", base.string()}),
         "--ntq: no such folder"},
        {{"import"}, "FILE"},
        {{"frobnicate"}, "subcommand"},
    };
    for (const Caso& caso : casos) {
        const Salida s = ejecutar(caso.argumentos);
        EXPECT_NE(s.estado, 0) << s.texto;
        EXPECT_NE(s.texto.find(caso.mensaje), std::string::npos) << s.texto;
    }
    // Checked after all cases, so no case may have created the database or the log.
    EXPECT_FALSE(fs::exists(base));
    EXPECT_FALSE(fs::exists(ntq / "logtessel.txt"));
}

TEST_F(Comando, MissingNtqLeavesAnExistingDatabaseUntouched) {
    ASSERT_EQ(ejecutar({"initdb", base.string()}).estado, 0);
    const auto antes = fs::last_write_time(base);
    const auto tamano = fs::file_size(base);
    const Salida s = ejecutar(con({"import", "fart.dat", "--ntq", (raiz / "nada").string()},
                                  {"--files", files.string(), "--base", base.string()}));
    // 64 for a missing --ntq folder; the unchanged time and size show the existing database was
    // not written.
    EXPECT_EQ(s.estado, 64);
    EXPECT_EQ(fs::last_write_time(base), antes);
    EXPECT_EQ(fs::file_size(base), tamano);
}

TEST_F(Comando, ExitStatusIsTheRealImportStatus) {
    ASSERT_EQ(ejecutar({"initdb", base.string()}).estado, 0);
    // Without their input files the fixed-file imports end with 11.
    for (const char* comando : {"tramos", "fichas"}) {
        const Salida s = ejecutar(con({comando, "--lang", "0", "--log"}, rutas()));
        EXPECT_EQ(s.estado, 11) << s.texto;
    }
    // In background mode Exito reads 0 for any ending; the command gives the real code: 10,
    // the layout of the article file is missing.
    escribir(files / "fart.dat", "000001\r\n");
    const Salida s = ejecutar(con({"import", "fart.dat", "--quiet"}, rutas()));
    EXPECT_EQ(s.estado, 10) << s.texto;
    EXPECT_TRUE(logContiene("importar_background:fart.dat"));
    // Tramos.dat with its capital ends with 11, the same status the tramos subcommand gives with
    // no input files.
    const Salida t = ejecutar(con({"import", "Tramos.dat"}, rutas()));
    EXPECT_EQ(t.estado, 11) << t.texto;
}

TEST_F(Comando, ALanguageOffsetWithoutStringsEndsAsARunTimeError) {
    ASSERT_EQ(ejecutar({"initdb", base.string()}).estado, 0);
    // A language offset of 500 holds no strings, so loading one fails and the command exits 12
    // with the run-time error text naming the missing identifier.
    const Salida s = ejecutar(con({"import", "fart.dat", "--lang", "500"}, rutas()));
    EXPECT_EQ(s.estado, 12) << s.texto;
    EXPECT_NE(s.texto.find("Resource with identifier 1245 not found"), std::string::npos)
        << s.texto;
}

TEST_F(Comando, WindowsWithoutADisplaySaySo) {
    // Each window command must end with 69 and name itself; either wording for the missing display
    // is accepted.
    for (const char* comando : {"form", "configure"}) {
        const Salida s = ejecutar(con({comando}, rutas()));
        EXPECT_EQ(s.estado, 69) << comando;
        EXPECT_NE(s.texto.find(comando), std::string::npos) << s.texto;
        EXPECT_TRUE(s.texto.find("display") != std::string::npos ||
                    s.texto.find("without windows") != std::string::npos)
            << s.texto;
    }
}

}  // namespace
}  // namespace ingesta::test
