/*
 * Fixture helpers for the ingesta tests. SetUp creates a fresh management database at `base` and
 * swaps in the silent headless host, keeping the previous host for TearDown to put back before the
 * installation is torn down. Every query helper opens its own connection to `base` and closes it
 * before returning, so no handle stays open between calls or across a spawned ingesta process.
 */
#include "maestros.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "schema/schema.h"
#include "support/line_file.h"

namespace ingesta::test {

void Maestros::SetUp() {
    Instalacion::SetUp();
    // The returned handle is closed at once, because the tests only need the database file to
    // exist on disk.
    schema::createManagementDatabase(base.string())->close();
    host.setEcho(false);
    // TearDown undoes these steps in reverse order: it restores this host first, then tears down
    // the installation.
    anterior_ = ui::setHost(&host);
}

void Maestros::TearDown() {
    ui::setHost(anterior_);
    Instalacion::TearDown();
}

void Maestros::texto(const std::filesystem::path& ruta, const std::vector<std::string>& lineas) {
    std::filesystem::create_directories(ruta.parent_path());
    support::LineWriter w(ruta);
    for (const auto& l : lineas)
        w.writeLine(l);
    w.close();
}

void Maestros::sql(const std::string& sentencia) const {
    auto db = dbaccess::Database::open(base.string());
    db->execute(sentencia);
    db->close();
}

void Maestros::sqlite(const std::string& sentencia) const {
    sqlite3* db = nullptr;
    // On failure, ASSERT only returns from this helper and not from the calling test. The EXPECT
    // below adds the engine's message to its report.
    ASSERT_EQ(sqlite3_open(base.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sentencia.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string Maestros::valor(const std::string& consulta) const {
    auto db = dbaccess::Database::open(base.string());
    auto rs = db->openRecordset(consulta);
    std::string v;
    if (!rs->eof()) v = rs->getAt(0).isNull() ? "NULL" : rs->getAt(0).toString();
    db->close();
    return v;
}

std::string Maestros::fila(const std::string& consulta) const {
    auto db = dbaccess::Database::open(base.string());
    auto rs = db->openRecordset(consulta);
    std::string v;
    // With no row the loop never runs, so the result is an empty string. Unlike valor, a Null
    // column here goes straight through toString.
    for (std::size_t i = 0; !rs->eof() && i < rs->fields().size(); ++i)
        v += (i ? "|" : "") + rs->getAt(i).toString();
    db->close();
    return v;
}

long Maestros::filas(const std::string& consulta) const {
    auto db = dbaccess::Database::open(base.string());
    const long n = db->openRecordset(consulta)->recordCount();
    db->close();
    return n;
}

std::vector<std::string> Maestros::mensajes() const {
    std::vector<std::string> out;
    for (const auto& m : host.messages())
        out.push_back(m.text);
    return out;
}

int Maestros::ingesta(const std::vector<std::string>& argumentos) const {
    // The display variables are unset so the child runs without a graphical session. Every
    // argument is wrapped in single quotes for the shell, and all of the child's output is
    // discarded.
    std::string linea = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(INGESTA_COMMAND) + "'";
    for (const auto& a : argumentos)
        linea += " '" + a + "'";
    linea += " --ntq '" + ntq.string() + "' --files '" + files.string() + "' --base '" +
             base.string() + "' >/dev/null 2>&1";
    const int st = std::system(linea.c_str());
    // Any status that does not come from a normal exit, such as a child killed by a signal, is
    // reported as -1.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace ingesta::test
