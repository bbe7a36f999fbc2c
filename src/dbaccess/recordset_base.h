#pragma once

#include <memory>
#include <string>

#include "dbaccess/connection.h"
#include "dbaccess/recordset.h"

namespace dbaccess {

// What both recordset kinds share: the connection, the caller's query text for messages, and
// the open state that closing the database ends.
class RecordsetBase : public Recordset {
  public:
    RecordsetBase(std::shared_ptr<Connection> conn, std::string query)
        : conn_(std::move(conn)), query_(std::move(query)) {
        conn_->attach(this);
    }
    ~RecordsetBase() override { RecordsetBase::close(); }

    bool isOpen() const override { return open_; }
    void close() noexcept override {
        if (!open_) return;
        open_ = false;
        conn_->detach(this);
    }
    // The database closed under the recordset.
    void closedByDatabase() noexcept { open_ = false; }

  protected:
    // Enters the connection for one public call; kClosed when the recordset is closed.
    Connection::Entry enter() const {
        if (!open_) throw DbError(kClosed, "The recordset is closed ('" + query_ + "')");
        return Connection::Entry(*conn_);
    }

    std::shared_ptr<Connection> conn_;
    std::string query_;

  private:
    bool open_ = true;
};

}  // namespace dbaccess
