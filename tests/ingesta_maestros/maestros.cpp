/*
 * Sets up the Maestros fixture for the import tests. Each test gets a new management database with
 * three sections (two live, one deleted) and a headless UI host that records message boxes in
 * place of the previous host. The helpers write data files in the installation code page, open the
 * import form, or run the import as a separate process. They also read and change the database
 * through sqlite directly, opening it anew on each call so that every read sees what the import
 * wrote.
 */
#include "maestros.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>

#include <fmt/format.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "schema/schema.h"
#include "support/codepage.h"
#include "support/text.h"

namespace ingesta::test {

// The base setup runs first, as it provides the base and files paths used below.
void Maestros::SetUp() {
    Instalacion::SetUp();
    schema::createManagementDatabase(base.string())->close();
    sql("insert into seccion (codi_ident, secc_maqui, borrado) values (1, 11, 0), (2, 12, 0), "
        "(3, 13, 1)");
    // The previous host is kept so that TearDown can put it back.
    anterior = ui::setHost(&pantalla);
}

void Maestros::TearDown() {
    Instalacion::TearDown();
    ui::setHost(anterior);
}

std::vector<std::string> Maestros::mensajes() const {
    std::vector<std::string> out;
    for (const auto& m : pantalla.messages())
        out.push_back(m.text);
    return out;
}

// Each line is encoded first and then ended with CR LF, so the last line is ended too, and an
// empty list writes an empty file.
void Maestros::datos(const std::string& nombre, const std::vector<std::string>& lineas) {
    std::string texto;
    for (const auto& l : lineas)
        texto += support::CodePage::installation().encode(l) + "\r\n";
    escribir(files / nombre, texto);
}

std::shared_ptr<frmimportar> Maestros::formulario() {
    auto form = frmImportar();
    form->load();
    return form;
}

// The display variables are unset so the process runs without a window. Its output is discarded,
// so only the exit status is checked, and a run that does not exit normally returns -1.
int Maestros::importarComando(const std::string& nombre) {
    const std::string linea = fmt::format(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM INGESTA_CONTROL_DIR='{}' '{}' import "
        "'{}' --ntq '{}' --files '{}' --base '{}' --quiet --lang 0 >/dev/null 2>&1",
        control.string(), INGESTA_COMMAND, nombre, ntq.string(), files.string(), base.string());
    const int st = std::system(linea.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The database is opened read-only, and only the first statement of `consulta` runs. If it fails
// to prepare, a non-fatal failure is recorded and no rows are returned; if the open fails, the
// result is empty without a failure.
std::vector<std::vector<std::string>> Maestros::filas(const std::string& consulta) const {
    std::vector<std::vector<std::string>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(base.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, consulta.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<std::string> fila;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    // A NULL column has no text pointer, so it shows as "NULL".
                    fila.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
                }
                out.push_back(std::move(fila));
            }
        } else {
            ADD_FAILURE() << sqlite3_errmsg(db) << ": " << consulta;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::string Maestros::valor(const std::string& consulta) const {
    const auto f = filas(consulta);
    return f.empty() || f[0].empty() ? std::string() : f[0][0];
}

// If the open fails, the assertion leaves at once; otherwise sqlite3_exec runs every statement in
// `texto` and reports the first error with its message.
void Maestros::sql(const std::string& texto) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(base.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, texto.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The text is first cut to n characters, then padded by n minus its length; for example,
// ancho("Ana", 5) gives "Ana  ".
std::string ancho(const std::string& texto, std::size_t n) {
    std::string t(support::left(texto, n));
    return t + std::string(n - support::charLength(t), ' ');
}

}  // namespace ingesta::test
