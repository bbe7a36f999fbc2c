#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pictor/transfer/sftp_session.h"
#include "pictor/transfer/transfer_report.h"

namespace pictor {

class FrmConvert;
class StoreDatabase;

// The window's transfer of the results folder to the scales of a store: the scale list from the
// store's database, a ping before each scale, an SFTP session per scale, the replication through
// the master, and the report. It works on the controls of its window, as the handlers of the
// window do, and keeps what the window keeps between transfers: the slave table and the session.
class ScaleTransfer {
  public:
    // The reachability check: 1 when the address answers, else 0.
    using PingFunction = std::function<int(std::string_view address)>;

    explicit ScaleTransfer(FrmConvert& form);
    ~ScaleTransfer();
    ScaleTransfer(const ScaleTransfer&) = delete;
    ScaleTransfer& operator=(const ScaleTransfer&) = delete;

    // The click of "Trans. a Balanzas": sends the results folder to the store at TxtIP with the
    // window's settings, reporting in ListT and the report file. Never throws.
    void Command1_Click();

    // True when the last Command1_Click reached the store and every scale it meant, and every
    // file meant for them was sent (files too small to send count as done).
    bool LastTransferComplete() const { return complete_; }

    // Notes in the report that the source folder `folder` ("\families") was not emptied because
    // the last transfer was not complete.
    void NoteKeptSources(std::string_view folder);

    // Replaces the ping (by default Ping over the program folder); for tests of scales that do
    // not answer.
    void SetPing(PingFunction ping) { ping_ = std::move(ping); }

    // The export folders' slaves, entries 1 to 100, as the last replication pre-pass left them.
    const std::string& Slave(std::size_t n) const { return slaves_.at(n); }

  private:
    // Where the pass of one row of the scale list goes.
    struct RowPass {
        std::string target;  // the scale the session connects to
        std::string folder;  // the remote folder it fills
        std::string shown;   // the address the progress and the report name
        bool fromTable;      // `shown` was read from the scale table
    };

    // The work of the click for a store whose master answered: the results listed, the
    // database opened, one scale or every scale sent to.
    void SendToStore(const std::string& address);
    void SingleScaleTransfer();
    void AllScalesTransfer(StoreDatabase& database);
    void ReplicationPrePass(StoreDatabase& database);
    // Row n (from 0) of the scale list, whose address is `ip`: without replication the row's
    // scale and its normal folder; with it the master, in its normal folder for the first row
    // and in the export folder of slave n for the others.
    RowPass PassOfRow(std::size_t n, const std::string& ip, bool replicate) const;
    void UploadPass(const std::string& target, const std::string& folder, const std::string& shown,
                    ScaleOutcome& outcome);

    void Open_Upload(const std::string& address, ScaleOutcome& outcome);
    void Close_Upload();
    void ExecuteCompartirCarpetas(const std::string& master, const std::string& slave);
    void UploadResult(const std::string& folder, const std::string& name, ScaleOutcome& outcome);
    void RemoveOldPictures(const std::string& folder, ScaleOutcome& outcome);

    SessionOptions OptionsFor(const std::string& address) const;
    void ShowWait();
    void HideWait();
    void Report(const ScaleOutcome& outcome);
    void Fail(std::string_view address, std::string_view what);

    FrmConvert& form_;
    PingFunction ping_;
    TransferReport report_;
    std::array<std::string, 101> slaves_;
    std::unique_ptr<SftpSession> session_;
    std::string sessionError_;  // why the window has no session, when Open_Upload failed
    int category_ = 0;
    bool complete_ = false;
};

}  // namespace pictor
