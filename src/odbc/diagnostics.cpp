/*
 * Turns ODBC return codes into odbc::Error. ReadRecord fetches one diagnostic record, Diagnostics
 * joins every record of a handle, and Check throws for any non-success code, passing along the
 * SQLSTATE of the first record.
 */
#include "odbc/diagnostics.h"

#include <sqlext.h>

namespace odbc {

namespace {

struct Record {
    std::string state;
    std::string message;
};

// Returns false once the record number passes the last one, or when the read fails; Diagnostics
// uses that to end its loop.
bool ReadRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT number, Record& record) {
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLSMALLINT length = 0;
    SQLRETURN ret =
        SQLGetDiagRec(handleType, handle, number, state, &native, message, sizeof message, &length);
    if (!SQL_SUCCEEDED(ret)) return false;
    record.state = reinterpret_cast<const char*>(state);
    record.message = reinterpret_cast<const char*>(message);
    return true;
}

}  // namespace

std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::string text;
    Record record;
    // Diagnostic records are numbered from 1. A null handle yields "" without any driver call.
    for (SQLSMALLINT n = 1; handle != SQL_NULL_HANDLE && ReadRecord(handleType, handle, n, record);
         ++n) {
        if (!text.empty()) text += "; ";
        text += "[" + record.state + "] " + record.message;
    }
    return text;
}

void Check(SQLRETURN ret, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view call) {
    if (SQL_SUCCEEDED(ret)) return;
    Record first;
    // The first record is read separately so its SQLSTATE can go into the error. With no records,
    // the state is "".
    bool any = handle != SQL_NULL_HANDLE && ReadRecord(handleType, handle, 1, first);
    std::string details = Diagnostics(handleType, handle);
    std::string description = std::string(call) + " failed";
    // SQL_INVALID_HANDLE carries no diagnostics, so the description itself names the cause.
    if (ret == SQL_INVALID_HANDLE) description += " (invalid handle)";
    if (!details.empty()) description += ": " + details;
    throw Error(description, any ? first.state : std::string());
}

}  // namespace odbc
