/*
 * Opens the ODBC connection to one store's database and reads the addresses of the store's scales
 * from it. The database port comes from the environment, with a default. StoreDatabase builds its
 * environment first and its connection from that environment; isOpen, Close and ScaleAddresses all
 * work through the connection.
 */
#include "pictor/transfer/scale_list.h"

#include <cstdlib>

#include "odbc/connection.h"
#include "odbc/environment.h"
#include "odbc/statement.h"
#include "support/runtime_error.h"

namespace pictor {

std::string DatabasePort() {
    const char* port = std::getenv("PICTOR_DB_PORT");
    // An unset variable and an empty one both fall back to the default port.
    return port != nullptr && *port != '\0' ? port : "3306";
}

std::string ConnectionString(std::string_view address, std::string_view port) {
    return "DRIVER={MySQL ODBC 5.1 Driver}; SERVER=" + std::string(address) +
           "; Port=" + std::string(port) + "; DATABASE=mbd; UID=nvkMaster; PWD=doziza; OPTION=3";
}

StoreDatabase::StoreDatabase(std::string_view address)
    : environment_(std::make_unique<odbc::Environment>()),
      connection_(std::make_unique<odbc::Connection>(*environment_, ConnectionString(address))) {}

StoreDatabase::~StoreDatabase() = default;

bool StoreDatabase::isOpen() const {
    return connection_ && connection_->isOpen();
}

void StoreDatabase::Close() {
    if (connection_) connection_->close();
}

std::vector<std::string> StoreDatabase::ScaleAddresses() {
    odbc::Statement query(*connection_);
    query.execute(kScaleQuery);
    int ip = query.columnNumber("ip");
    // A column number of 0 is taken to mean the result has no ip column.
    if (ip == 0) throw support::RuntimeError(3265, "the scale table has no column ip");
    std::vector<std::string> addresses;
    while (query.fetch())
        addresses.push_back(query.text(ip).value_or(""));
    return addresses;
}

}  // namespace pictor
