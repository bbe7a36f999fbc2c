/*
 * Checks EditarRegistro, which puts the current row of a recordset into edit mode. The fixture
 * makes gestion.db with one articulo row, then reopens it with a 20 ms busy timeout and a
 * recordset over the table. otraConexion opens a separate sqlite3 handle that acts as another
 * program. The tests expect true on a free row, false once after another writer changed the row,
 * waiting through a held lock, and other errors logged and rethrown.
 */
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "dbaccess/error.h"
#include "instalacion.h"
#include "ingesta/importararticulos/editar_registro.h"

namespace ingesta::test {
namespace {

class EditarRegistroTest : public Instalacion {
  protected:
    void SetUp() override {
        Instalacion::SetUp();
        ruta = (raiz / "gestion.db").string();
        auto db = dbaccess::Database::create(ruta);
        db->execute("create table articulo (codigo integer, Euros double)");
        db->execute("insert into articulo (codigo, Euros) values (1, 2.5)");
        db->close();
        dbaccess::OpenOptions opciones;
        // The timeout is far shorter than the 300 ms lock in
        // WaitsWhileAnotherConnectionHoldsTheLock, so the wait measured there has to come from
        // EditarRegistro.
        opciones.busyTimeout = std::chrono::milliseconds(20);
        db_ = dbaccess::Database::open(ruta, opciones);
        rs = db_->openRecordset("select * from articulo");
    }
    void TearDown() override {
        // The recordset is released before the database it reads from.
        rs.reset();
        db_.reset();
        Instalacion::TearDown();
    }

    // A second program's connection, outside this layer.
    sqlite3* otraConexion() {
        sqlite3* otra = nullptr;
        EXPECT_EQ(sqlite3_open(ruta.c_str(), &otra), SQLITE_OK);
        return otra;
    }

    std::string ruta;
    std::unique_ptr<dbaccess::Database> db_;
    std::unique_ptr<dbaccess::Recordset> rs;
};

TEST_F(EditarRegistroTest, FreeRowGoesIntoEditMode) {
    EXPECT_TRUE(EditarRegistro(*rs));
    EXPECT_EQ(rs->editMode(), dbaccess::EditMode::Edit);
    rs->set("Euros", 3.0);
    rs->update();
}

// The stale row gives false once; that call reads the fresh row, so the next call succeeds.
TEST_F(EditarRegistroTest, RowChangedByAnotherUserGivesFalse) {
    ASSERT_EQ(rs->get("Euros").toDouble(), 2.5);
    sqlite3* otra = otraConexion();
    ASSERT_EQ(sqlite3_exec(otra, "update articulo set Euros = 9 where codigo = 1", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(otra);
    EXPECT_FALSE(EditarRegistro(*rs));
    EXPECT_TRUE(EditarRegistro(*rs));  // the fresh row has been read
}

// begin immediate takes the write lock, and the thread commits after 300 ms. EditarRegistro must
// still succeed after waiting at least 250 ms, without logging a critical error.
TEST_F(EditarRegistroTest, WaitsWhileAnotherConnectionHoldsTheLock) {
    sqlite3* otra = otraConexion();
    ASSERT_EQ(sqlite3_exec(otra, "begin immediate; update articulo set codigo = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const auto inicio = std::chrono::steady_clock::now();
    std::thread liberar([otra] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(otra, "commit", nullptr, nullptr, nullptr);
    });
    const bool editado = EditarRegistro(*rs);
    const auto espera = std::chrono::steady_clock::now() - inicio;
    liberar.join();
    sqlite3_close(otra);
    EXPECT_TRUE(editado);
    EXPECT_GE(espera, std::chrono::milliseconds(250));
    EXPECT_FALSE(logContiene("Critical error"));
}

// Past the last record there is no current row. The error is logged kIntentosErrorCritico times
// and then rethrown with number kNoCurrentRecord.
TEST_F(EditarRegistroTest, OtherErrorsAreLoggedRetriedAndThenPassedOn) {
    rs->moveLast();
    rs->moveNext();  // at EOF: no current record
    try {
        EditarRegistro(*rs);
        FAIL() << "no error";
    } catch (const dbaccess::DbError& e) {
        EXPECT_EQ(e.number(), dbaccess::kNoCurrentRecord);
    }
    int criticos = 0;
    for (const auto& linea : lineasDelLog()) {
        criticos += linea == "Critical error while updating recordset";
    }
    EXPECT_EQ(criticos, kIntentosErrorCritico);
}

}  // namespace
}  // namespace ingesta::test
