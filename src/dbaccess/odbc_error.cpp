/*
 * Turns the first diagnostic record of a failed driver call into a DbError that carries a number
 * from the recordset layer's error set. A MariaDB native error number is tried first, then the
 * SQLSTATE, then the generic call-failed number. The description always comes from
 * odbc::Diagnostics, with the query appended when one is given.
 */
#include "dbaccess/odbc_error.h"

#include <sqlext.h>

#include <fmt/format.h>

#include "odbc/diagnostics.h"

namespace dbaccess {
namespace {

// MariaDB's own error numbers, which say more than the SQLSTATE it pairs them with.
int fromMariaDb(SQLINTEGER native) {
    // Any number not listed returns 0, and the caller then falls back to the SQLSTATE.
    switch (native) {
        case 1044:
        case 1045:
        case 1049:
        case 2002:
        case 2003:
        case 2005:
        case 2006:
        case 2013:
            return kFileNotFound;
        case 1146:
            return kTableNotFound;
        case 1054:
            return kUnknownName;
        case 1062:
            return kDuplicateKey;
        case 1205:
        case 1213:
            return kRowLocked;
        case 1406:
            return kFieldTooSmall;
        case 1048:
        case 1364:
            return kRequired;
        case 1264:
            return kNumericOverflow;
        case 1064:
            return kSyntaxError;
        case 1050:
            return kTableExists;
        case 1366:
        case 1292:
            return kConversion;
        default:
            return 0;
    }
}

// SQLSTATEs, PostgreSQL's and the standard classes.
int fromState(std::string_view s) {
    // Codes are matched exactly, except for the whole 08 (connection) and 28 (authorization)
    // classes. Those, like 3D000, map to the same number as MariaDB's connection failures.
    if (s == "42P01" || s == "42S02") return kTableNotFound;
    if (s == "42703" || s == "42S22") return kUnknownName;
    if (s == "23505" || s == "23000") return kDuplicateKey;
    if (s == "55P03" || s == "40P01" || s == "HYT00" || s == "40001") return kRowLocked;
    if (s == "22001") return kFieldTooSmall;
    if (s == "23502") return kRequired;
    if (s == "22003") return kNumericOverflow;
    if (s == "23514") return kValidationRule;
    if (s == "42601" || s == "42000") return kSyntaxError;
    if (s == "42P07" || s == "42S01") return kTableExists;
    if (s == "22P02" || s == "22007" || s == "22008" || s == "22018") return kConversion;
    if (s.starts_with("08") || s.starts_with("28") || s == "3D000") return kFileNotFound;
    return 0;
}

}  // namespace

// With a null handle, or when no record can be read, the SQLSTATE is empty and native stays 0, so
// the result is the generic number.
DbError odbcError(SQLSMALLINT handleType, SQLHANDLE handle, std::string_view query) {
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[8] = {};
    SQLSMALLINT length = 0;
    // Only the state and native number of record 1 are used; the description does not come from
    // this call's message buffer.
    const bool any = handle != SQL_NULL_HANDLE &&
                     SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, 1, state, &native, message,
                                                 sizeof message, &length));
    const std::string_view sqlState = any ? reinterpret_cast<const char*>(state) : "";
    std::string text = odbc::Diagnostics(handleType, handle);
    if (text.empty()) text = "the driver gave no diagnostics";
    // PostgreSQL reports every error with native 0 or 1 (its severity), MariaDB its number.
    int number = native > 1000 ? fromMariaDb(native) : 0;
    if (number == 0) number = fromState(sqlState);
    if (number == 0) number = odbc::kErrOdbcCallFailed;
    // The result reads "text ('query')", or the text alone when query is empty.
    return DbError(number, query.empty() ? text : fmt::format("{} ('{}')", text, query));
}

}  // namespace dbaccess
