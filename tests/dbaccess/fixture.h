#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "dbaccess/database.h"
#include "dbaccess/error.h"

namespace dbaccess::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "dbaccess-XXXXXX").string();
        path_ = mkdtemp(templ.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The error number a call throws; 0 when it throws none.
inline int errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const DbError& e) {
        return e.number();
    }
    return 0;
}

// The description of the error a call throws; "" when it throws none.
inline std::string descriptionOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const DbError& e) {
        return e.description();
    }
    return "";
}

// Rows 1..rows of the article table: codigo 10*i, plu i.
inline void fillArticles(Database& db, int rows) {
    for (int i = 1; i <= rows; ++i) {
        db.execute(
            "insert into articulo (codigo, descripcion, Euros, borrado, alta, plu) values (" +
            std::to_string(i * 10) + ", 'art " + std::to_string(i) + "', " + std::to_string(i) +
            ".5, " + (i % 2 == 0 ? "true" : "false") + ", #01/" + std::to_string(i % 28 + 1) +
            "/2025#, " + std::to_string(i) + ")");
    }
}

// A small article table: codigo (indexed), descripcion Text(20), Euros Currency, borrado Boolean,
// alta Date, plu Integer.
inline void makeArticles(Database& db, int rows) {
    db.createTable({"articulo",
                    {{"codigo", FieldType::Long},
                     {"descripcion", FieldType::Text, 20},
                     {"Euros", FieldType::Currency},
                     {"borrado", FieldType::Boolean},
                     {"alta", FieldType::Date},
                     {"plu", FieldType::Integer}}});
    db.execute("create index articulo_codigo on articulo (codigo)");
    fillArticles(db, rows);
}

}  // namespace dbaccess::testing
