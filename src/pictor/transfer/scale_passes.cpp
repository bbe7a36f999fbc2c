// The passes over the scales of a store: one scale, or every scale with the replication.
#include "pictor/clean_picture_name.h"
#include "pictor/frm_convert.h"
#include "pictor/local_copy.h"
#include "pictor/pause.h"
#include "pictor/transfer/remote_folders.h"
#include "pictor/transfer/scale_list.h"
#include "pictor/transfer/scale_transfer.h"
#include "support/text.h"

namespace pictor {

// Sends only to the scale typed in TxtIP, into the normal folder of the chosen category. An
// unreachable scale is still reported, with `reachable` left false. The window is enabled again
// only after the wait dialog is hidden and Pause has run.
void ScaleTransfer::SingleScaleTransfer() {
    ShowWait();
    std::string address(support::trim(form_.TxtIP.text()));
    ScaleOutcome outcome{form_.CmbT.text(), address};
    if (ping_(address) == 1) {
        outcome.reachable = true;
        UploadPass(address, std::string(NormalFolder(category_)), address, outcome);
    }
    Report(outcome);
    HideWait();
    Pause();
    form_.SetWindowEnabled(true);
}

void ScaleTransfer::ReplicationPrePass(StoreDatabase& database) {
    std::vector<std::string> rows = database.ScaleAddresses();
    if (rows.empty()) return;
    std::string master(support::trim(form_.TxtIP.text()));
    // Row 0 is the master, so slave entries start at 1. slaves_ holds 101 entries, so rows 101 and
    // later are reported and left out.
    for (std::size_t k = 1; k < rows.size(); ++k) {
        if (k >= slaves_.size()) {
            Fail(rows[k], "left out: the slave table holds 100 scales");
            continue;
        }
        // The entry is stored even for a non-dotted address, so that PassOfRow reads it at the
        // same index n as the row.
        slaves_[k] = rows[k];
        if (!IsDottedAddress(rows[k])) continue;  // refused, and reported, by the upload pass
        ExecuteCompartirCarpetas(master, slaves_[k]);
    }
}

void ScaleTransfer::AllScalesTransfer(StoreDatabase& database) {
    bool replicate = form_.ChkNoLocal.checked();
    std::vector<std::string> rows;
    try {
        // Both reads of the scale list, and the pre-pass's mounts, sit in one try. Any exception
        // here is reported through Fail, which marks the transfer incomplete, and then nothing is
        // sent.
        if (replicate) ReplicationPrePass(database);
        rows = database.ScaleAddresses();
    } catch (const std::exception& error) {
        Fail(support::trim(form_.TxtIP.text()),
             std::string("scale list not read: ") + error.what());
        return;
    }
    if (rows.empty()) return;
    ShowWait();
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // Rows the pre-pass left out are skipped here because they are already in the report.
        if (replicate && n >= slaves_.size()) continue;  // left out by the pre-pass, reported
        RowPass pass = PassOfRow(n, rows[n], replicate);
        // A row's address goes into remote commands and folder names: only a plain address may.
        if (pass.fromTable && !IsDottedAddress(pass.shown)) {
            Fail(pass.shown, "refused: the scale table gives no dotted IPv4 address (row " +
                                 std::to_string(n) + "); nothing sent for it");
            continue;
        }
        ScaleOutcome outcome{form_.CmbT.text(), pass.shown};
        // With replication the target is the master for every row, so each row pings and connects
        // to the master.
        if (ping_(pass.target) == 1) {
            outcome.reachable = true;
            UploadPass(pass.target, pass.folder, pass.shown, outcome);
        }
        Report(outcome);
    }
    HideWait();
    form_.SetWindowEnabled(true);
}

ScaleTransfer::RowPass ScaleTransfer::PassOfRow(std::size_t n, const std::string& ip,
                                                bool replicate) const {
    if (!replicate) return {ip, std::string(NormalFolder(category_)), ip, true};
    std::string master(support::trim(form_.TxtIP.text()));
    if (n == 0) return {master, std::string(NormalFolder(category_)), master, false};
    return {master, ExportFolder(slaves_[n], category_), slaves_[n], true};
}

// Close_Upload runs whether or not the session opened. Without a session, each file becomes a
// failure in UploadResult, in addition to the session failure that Open_Upload records.
void ScaleTransfer::UploadPass(const std::string& target, const std::string& folder,
                               const std::string& shown, ScaleOutcome& outcome) {
    Open_Upload(target, outcome);
    if (form_.ChkBorrado[0].checked()) {
        RemoveOldPictures(folder, outcome);
        Pause();
    }
    std::vector<std::string> entries = form_.ListImg.items();
    std::string progress(LocalCategoryOf(category_).progress);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Selecting the entry in ListImg moves the window's list to the file being sent.
        form_.ListImg.setListIndex(static_cast<int>(i));
        std::string name = TransferName(FileNamePart(entries[i]));
        form_.waitDialog().Label1.setCaption(progress + shown);
        form_.waitDialog().Label2.setCaption(name);
        Pause();
        // An entry whose transfer name is empty ends the pass, so the rest of the list is not
        // sent.
        if (name.empty()) break;
        UploadResult(folder, name, outcome);
    }
    Close_Upload();
}

}  // namespace pictor
