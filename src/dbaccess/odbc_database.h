#pragma once

#include <memory>
#include <string_view>

#include "dbaccess/odbc_session.h"
#include "dbaccess/recordset.h"
#include "dbaccess/table_def.h"

// The Database operations on a server, as Database calls them for an "odbc:" target; each runs
// inside an OdbcSession::Entry.
namespace dbaccess::odbc_database {

// A keyset for a single-table select of a table with a row identity, else a snapshot.
std::unique_ptr<Recordset> openRecordset(const std::shared_ptr<OdbcSession>& session,
                                         std::string_view sql);
long execute(OdbcSession& session, std::string_view sql);
// The table with the server's column types and the hidden row identity the keysets use.
void createTable(OdbcSession& session, const TableDef& table);
std::vector<FieldDef> fields(OdbcSession& session, std::string_view table);

}  // namespace dbaccess::odbc_database
