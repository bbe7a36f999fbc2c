// The window's SFTP session and what it does on a scale.
#include "pictor/frm_convert.h"
#include "pictor/local_copy.h"
#include "pictor/pause.h"
#include "pictor/temporary_copy.h"
#include "pictor/transfer/known_hosts.h"
#include "pictor/transfer/remote_folders.h"
#include "pictor/transfer/scale_transfer.h"
#include "support/sleep.h"

namespace pictor {

SessionOptions ScaleTransfer::OptionsFor(const std::string& address) const {
    // The port comes from ScalePort and the known-hosts file from the program folder.
    return {address, ScalePort(), "qvscale", "doziza", form_.folder()(kKnownHostsFile)};
}

void ScaleTransfer::Open_Upload(const std::string& address, ScaleOutcome& outcome) {
    // Any earlier session is dropped first, so session_ is null whenever this returns without
    // opening one. sessionError_ then says why, and RemoveOldPictures and UploadResult turn that
    // reason into their own failures.
    session_.reset();
    sessionError_ = "no session";
    // A scale that does not ping keeps the "no session" reason and adds nothing to `outcome` here.
    if (ping_(address) != 1) return;
    try {
        session_ = std::make_unique<SftpSession>(OptionsFor(address));
    } catch (const HostKeyChanged& error) {
        // A changed host key also gets a line in the window's list. Any other SessionError only
        // records its description.
        form_.ListT.addItem(form_.CmbT.text() + "-->Clave de host cambiada en " + address +
                            ": borre su línea de known_hosts si la balanza se reinstaló.");
        sessionError_ = error.description();
    } catch (const SessionError& error) {
        sessionError_ = error.description();
    }
    if (!session_) outcome.failures.push_back("session: " + sessionError_);
}

void ScaleTransfer::Close_Upload() {
    session_.reset();
}

// Uses its own session to the master, separate from session_, and runs the three share commands in
// their order. A failing command does not stop the next one, and only the last failure text is
// kept. A master that does not ping is passed over without a note.
void ScaleTransfer::ExecuteCompartirCarpetas(const std::string& master, const std::string& slave) {
    if (ping_(master) != 1) return;
    std::string failure;
    try {
        SftpSession session(OptionsFor(master));
        for (const std::string& command : ShareCommands(slave)) {
            try {
                session.ExecuteCommand(command);
            } catch (const SessionError& error) {
                failure = error.description();
            }
            // A short gap follows each command before the next one is sent.
            support::sleepMilliseconds(100);
        }
    } catch (const SessionError& error) {
        failure = error.description();
    }
    // A mount failure is only noted. It does not go through Fail, so it does not make the transfer
    // incomplete.
    if (!failure.empty())
        report_.Note(form_.CmbT.text(), master, "share of " + slave + " not mounted: " + failure);
}

void ScaleTransfer::RemoveOldPictures(const std::string& folder, ScaleOutcome& outcome) {
    // Each mask is tried on its own, so a missing session or a failed removal is noted once per
    // mask and the upload still goes on.
    for (std::string_view mask : kRemovalMasks) {
        try {
            if (!session_) throw SessionError(sessionError_);
            session_->RemoveFiles(folder + std::string(mask));
        } catch (const SessionError& error) {
            // Old pictures left behind do not keep the new ones from the scale.
            report_.Note(
                form_.CmbT.text(), outcome.address,
                "old pictures not removed (" + std::string(mask) + "): " + error.description());
        }
    }
}

// The file is sent through a copy named tmpimg.png in the program folder. A file that
// LargeEnoughToSend rejects is neither sent nor counted as a failure. The copy is removed in every
// case, with errors ignored, so each file starts without a leftover copy.
void ScaleTransfer::UploadResult(const std::string& folder, const std::string& name,
                                 ScaleOutcome& outcome) {
    std::filesystem::path temporary = form_.folder()("\\tmpimg.png");
    if (!CopyToTemporary(form_.folder()("\\resul\\") / name, temporary)) {
        outcome.failures.push_back(name + ": cannot copy it to tmpimg.png");
    } else if (LargeEnoughToSend(temporary)) {
        try {
            // A missing session is turned into a failure for this file, using the same path as a
            // failed put.
            if (!session_) throw SessionError("not sent, no session");
            session_->PutFiles(temporary, folder + name);
            ++outcome.sent;
        } catch (const SessionError& error) {
            outcome.failures.push_back(name + ": " + error.description());
        }
    }
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    Pause();
}

}  // namespace pictor
