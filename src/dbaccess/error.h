#pragma once

#include <string>

#include "support/runtime_error.h"

namespace dbaccess {

// Every failure of this layer: the old engine's error number and a description that names what
// failed (the engine's own message and the SQL text where there is one).
class DbError : public support::RuntimeError {
  public:
    using support::RuntimeError::RuntimeError;
};

// The numbers callers test. The first four have a fixed meaning the tools rely on.
inline constexpr int kNoCurrentRecord = 3021;  // no row at the position (EOF/BOF, deleted)
inline constexpr int kRowChanged = 3197;       // Edit: the stored row differs from the one read
inline constexpr int kRowLocked = 3260;        // the file stayed locked past the busy wait
inline constexpr int kItemNotFound = 3265;     // unknown field name

inline constexpr int kEngineFailure = 3000;      // an engine error without a closer number
inline constexpr int kInvalidArgument = 3001;    // a call argument the layer cannot use
inline constexpr int kTableExists = 3010;        // create of a table that exists
inline constexpr int kUpdateWithoutEdit = 3020;  // Update/CancelUpdate/set without AddNew/Edit
inline constexpr int kDuplicateKey = 3022;       // unique index or primary key violated
inline constexpr int kFileNotFound = 3024;       // database file missing
inline constexpr int kReadOnly = 3027;           // read-only database or recordset
inline constexpr int kNoTransaction = 3034;      // commit or rollback without a transaction
inline constexpr int kDiskIo = 3043;             // disk or file system error
inline constexpr int kNotADatabase = 3049;       // the file is not a database or is damaged
inline constexpr int kCannotOpen = 3051;         // the path exists but cannot be opened
inline constexpr int kUnknownName = 3061;        // a query names a column the table lacks
inline constexpr int kExecuteSelect = 3065;      // execute() given a select
inline constexpr int kSyntaxError = 3075;        // malformed query or criteria text
inline constexpr int kTableNotFound = 3078;      // unknown table in a query
inline constexpr int kFieldTooSmall = 3163;      // a text longer than its column's size
inline constexpr int kRecordDeleted = 3167;      // the current row was deleted (by anyone)
inline constexpr int kFieldExists = 3191;        // a field defined twice
inline constexpr int kDatabaseExists = 3204;     // create of a file that exists
inline constexpr int kInvalidOperation = 3219;   // e.g. a recordset on a delete statement
inline constexpr int kNotSupported = 3251;       // operation or target not supported
inline constexpr int kRequired = 3314;           // Null in a NOT NULL column
inline constexpr int kValidationRule = 3317;     // a CHECK constraint refused the row
inline constexpr int kNumericOverflow = 3349;    // a number outside its column's range
inline constexpr int kClosed = 3420;             // recordset or database already closed
inline constexpr int kConversion = 3421;         // value cannot be converted to the column type

}  // namespace dbaccess
