/*
 * Implements the Importacion fixture. SetUp builds a new management database with the ingesta
 * command, adds sections 1 and 2, and writes the default fart.dat layout. Tests then write data
 * files, run the command as a separate process and check its exit status. Afterwards they read its
 * result file and query the SQLite database directly, each query or statement on its own
 * connection that is closed before returning.
 */
#include "importacion.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>

#include <fmt/format.h>

#include "ingesta/control/var_publics.h"
#include "support/codepage.h"

namespace ingesta::test {

namespace fs = std::filesystem;

namespace {

// Returns the shell's exit status, or -1 when it was ended by a signal.
int sistema(const std::string& linea) {
    const int st = std::system(linea.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace

void Importacion::SetUp() {
    Instalacion::SetUp();
    // The database must exist before the inserts below. The ASSERT stops SetUp if initdb fails.
    ASSERT_EQ(
        sistema(fmt::format("'{}' initdb '{}' >/dev/null 2>&1", INGESTA_COMMAND, base.string())),
        0);
    ejecutarSql("insert into seccion (codi_ident, secc_maqui, borrado) values (1, 1, 0)");
    ejecutarSql("insert into seccion (codi_ident, secc_maqui, borrado) values (2, 2, 0)");
    // A header line "1", then one entry per field: code, label, first and last column, index.
    escribir(etc / "fart.dat.fia",
             "1\r\n\"COD\",\"Código\",1,6,0\r\n\"PLU\",\"Plu\",7,10,0\r\n"
             "\"MOS\",\"Mostrador\",11,12,0\r\n\"PRC\",\"Precio\",13,19,0\r\n"
             "\"TXT\",\"Texto\",20,39,0\r\n");
}

void Importacion::TearDown() {
    Instalacion::TearDown();
}

std::string Importacion::linea(int cod, int plu, int mos, int prc, const std::string& txt) {
    // Fixed widths of 6+4+2+7+20, so every line is 39 characters. For example, (1, 1, 1, 125,
    // "MANZANA") gives "0000010001010000125MANZANA" followed by 13 spaces.
    return fmt::format("{:06}{:04}{:02}{:07}{:<20}", cod, plu, mos, prc, txt);
}

void Importacion::datos(const std::vector<std::string>& lineas, const std::string& nombre) {
    std::string texto;
    for (const auto& l : lineas)
        texto += l + "\r\n";
    escribir(files / nombre, texto);
}

int Importacion::importar(const std::string& nombre, const std::vector<std::string>& extra) {
    std::string linea = fmt::format(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM INGESTA_CONTROL_DIR='{}' '{}' import "
        "'{}' --ntq '{}' --files '{}' --base '{}' --quiet",
        control.string(), INGESTA_COMMAND, nombre, ntq.string(), files.string(), base.string());
    for (const auto& e : extra)
        linea += " '" + e + "'";
    // All output is discarded; tests read the result file, the log and the database instead.
    return sistema(linea + " >/dev/null 2>&1");
}

std::vector<std::string> Importacion::resultado(const std::string& nombre) const {
    std::vector<std::string> out;
    for (const auto& l : lineas(control / nombre)) {
        // Each line is decoded with the installation's code page, so tests can compare it with
        // literals such as "Sin Modificación".
        out.push_back(support::CodePage::installation().decode(l));
    }
    return out;
}

std::string Importacion::consulta(const std::string& sql) const {
    sqlite3* db = nullptr;
    std::string valor;
    // The database is opened read-only. A failed open or prepare, no row, or a NULL value all give
    // an empty string.
    if (sqlite3_open_v2(base.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            if (const unsigned char* t = sqlite3_column_text(st, 0)) {
                valor = reinterpret_cast<const char*>(t);
            }
        }
        sqlite3_finalize(st);
    }
    // Closing is needed even when the open failed, since SQLite may still return a handle; closing
    // a null handle does nothing.
    sqlite3_close(db);
    return valor;
}

void Importacion::ejecutarSql(const std::string& sql) const {
    sqlite3* db = nullptr;
    // ASSERT returns only from this helper, so the calling test carries on after a failed open.
    ASSERT_EQ(sqlite3_open(base.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

void Importacion::programa(const fs::path& carpeta, const std::string& nombre,
                           const std::string& cuerpo) {
    escribir(carpeta / nombre, "#!/bin/sh\n" + cuerpo + "\n");
    // Adds the owner's read, write and execute bits to the permissions the file already has.
    fs::permissions(carpeta / nombre, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace ingesta::test
