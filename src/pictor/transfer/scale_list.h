#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace odbc {
class Environment;
class Connection;
}  // namespace odbc

namespace pictor {

// The store's scale table, read on its master scale.
inline constexpr std::string_view kScaleQuery =
    "select * from mbd.scales where ip<>'' and not isnull(ip) order by counter,number";

// The port of the store databases: PICTOR_DB_PORT when it is set and not empty, else "3306".
std::string DatabasePort();

// The connection string of the store database on the master scale at `address` (the trimmed
// TxtIP, used as typed).
std::string ConnectionString(std::string_view address, std::string_view port = DatabasePort());

// The connection to one store's database, held while one transfer to that store runs.
class StoreDatabase {
  public:
    // Connects to the database at `address`. Throws support::RuntimeError (odbc::Error with the
    // driver's diagnostics) when it cannot.
    explicit StoreDatabase(std::string_view address);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    bool isOpen() const;
    // Never throws.
    void Close();

    // Runs the scale query and returns the `ip` of each row, in the query's order; the first is
    // the master scale. Throws support::RuntimeError when the query fails.
    std::vector<std::string> ScaleAddresses();

  private:
    std::unique_ptr<odbc::Environment> environment_;
    std::unique_ptr<odbc::Connection> connection_;
};

}  // namespace pictor
