#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbaccess/recordset.h"
#include "dbaccess/table_def.h"

namespace dbaccess {

class Connection;
class OdbcSession;

struct OpenOptions {
    // How long a write waits for another connection's lock before giving kRowLocked (3260).
    std::chrono::milliseconds busyTimeout{2000};
    // Writes are grouped into one transaction that commits when it is this old (checked at
    // each write), before any error leaves the layer, on commit() and on close().
    std::chrono::milliseconds commitInterval{250};
    // Opens with the engine's read-only flag: every write gives kReadOnly (3027).
    bool readOnly = false;
};

// The collation string the tools pass to create(); accepted and otherwise ignored: texts are
// UTF-8 and compare as described in dialect.h.
inline constexpr std::string_view kDefaultCollation = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// One open database, shared with other connections and other processes (SQLite in WAL mode),
// or a database on a MariaDB or PostgreSQL server reached through ODBC ("odbc:<connection
// string>"), with the same interface and the same write batches, transactions and errors. On a
// server, names are stored in lower case, Booleans as 0/1 in the server's small integers, and
// locks are the server's row locks: beginTrans() takes none by itself, a row is locked by the
// edit, update or delete that touches it and held until the batch or transaction ends.
//
// Durability: writes made through execute() and recordsets go into a write batch, a
// transaction that commits every commitInterval, before any DbError leaves the layer, on
// commit(), on close() and in the destructor. So other programs see rows within a fraction of
// a second, and no row written before an error is ever lost. Reads through this object see its
// own uncommitted writes.
//
// Caller transactions, as the old engine's workspace had them: between beginTrans() and
// commitTrans() every write of this database (execute, recordsets) is one transaction, which
// holds the write lock throughout (other connections wait, then get kRowLocked). Nothing of it
// commits before commitTrans(): not the timed commit, not the commit before an error, not
// commit(); rollback(), close() and the destructor leave nothing of it. An error inside leaves
// the transaction open for the caller to roll back (or to go on and commit). One level only.
//
// The workspace: every open Database is counted; closeAll() closes every one of them (their
// recordsets too); later calls on a closed Database give kClosed (3420). One thread uses a
// Database and its recordsets at a time; openCount()/closeAll() may be called from any thread.
class Database {
  public:
    // Opens an existing database. `target` is a file path, or "odbc:<connection string>" (for
    // example "odbc:DSN=gestion" or "odbc:DRIVER={MariaDB Unicode};SERVER=...;DATABASE=...").
    // A missing file, or a server that cannot be reached or refuses the login, gives
    // kFileNotFound (3024) and creates nothing; a file that is no database gives kNotADatabase
    // (3049).
    static std::unique_ptr<Database> open(const std::string& target, const OpenOptions& = {});
    // Creates a new empty database file and opens it. kDatabaseExists (3204) when the file
    // exists; kInvalidArgument when `collation` is not the old engine's form (";LANGID=...").
    // An "odbc:" target names a database the server already has (servers create databases
    // through their administrators): it is opened, made ready for the tables this layer makes,
    // and never a file of that name.
    static std::unique_ptr<Database> create(const std::string& path,
                                            std::string_view collation = kDefaultCollation,
                                            const OpenOptions& = {});

    ~Database();  // commits and closes; never throws
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens a recordset on a query of the dialect (dialect.h); see Recordset for the kinds.
    // kTableNotFound, kItemNotFound or kSyntaxError for a bad query, with the text.
    std::unique_ptr<Recordset> openRecordset(std::string_view sql);
    // Runs one statement of the dialect (delete, update, insert) or plain DDL (create/drop
    // table or index). Returns the number of rows changed.
    long execute(std::string_view sql);
    // Creates a table with its fields in the order given. kTableExists when it exists.
    void createTable(const TableDef& table);

    std::vector<std::string> tableNames();    // in creation order, as stored
    bool tableExists(std::string_view name);  // case-insensitive
    // The fields of a table in table order; kTableNotFound when it does not exist.
    std::vector<FieldDef> fields(std::string_view table);
    std::vector<std::string> fieldNames(std::string_view table);

    // Commits the write batch now; nothing inside a caller transaction.
    void commit();
    // Starts a caller transaction: commits the write batch, then takes the write lock
    // (kRowLocked when it stays busy). kInvalidOperation when one is open.
    void beginTrans();
    // Commits the caller transaction. kNoTransaction (3034) without one. kEngineFailure when the
    // engine had rolled it back by itself (a full disk, an I/O error): nothing of it is stored.
    // When the commit itself fails, the transaction stays open.
    void commitTrans();
    // Undoes every write since beginTrans(). kNoTransaction without one. Recordsets keep their
    // rows as keysets: rows added in the transaction then read as deleted, rows deleted in it
    // stay out of the recordset that deleted them.
    void rollback();
    bool inTransaction() const;
    // Commits, closes every recordset of this database and the connection. Idempotent; never
    // throws (a failed final commit is reported by commit(), not here).
    void close() noexcept;
    bool isOpen() const;
    const std::string& path() const { return path_; }
    // True for an "odbc:" target.
    bool onServer() const { return server_ != nullptr; }

    static int openCount();
    static void closeAll() noexcept;

  private:
    Database(std::string path, std::shared_ptr<Connection> connection);
    Database(std::string path, std::shared_ptr<OdbcSession> server);

    std::string path_;
    std::shared_ptr<Connection> connection_;  // the SQLite engine, or
    std::shared_ptr<OdbcSession> server_;     // the server engine
};

}  // namespace dbaccess
