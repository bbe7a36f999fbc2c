#pragma once

#include <sql.h>

#include <string_view>

#include "dbaccess/error.h"

namespace dbaccess {

// The DbError for a failed driver call on `handle`: the old engine's number where one fits
// (3024 cannot connect, 3078 missing table, 3061 missing column, 3022 duplicate key, 3260 lock
// wait, 3163 text too long, 3314 Null in a required column, 3349 out of range, 3075 syntax),
// else 3146 "ODBC call failed"; the description holds the driver's text and `query`.
DbError odbcError(SQLSMALLINT handleType, SQLHANDLE handle, std::string_view query);

// Throws odbcError unless `ret` succeeded.
inline void odbcCheck(SQLRETURN ret, SQLSMALLINT handleType, SQLHANDLE handle,
                      std::string_view query) {
    if (!SQL_SUCCEEDED(ret) && ret != SQL_NO_DATA) throw odbcError(handleType, handle, query);
}

}  // namespace dbaccess
