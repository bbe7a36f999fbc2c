// The transfer to one store: the click of "Trans. a Balanzas".
#include "pictor/transfer/scale_transfer.h"

#include "pictor/frm_convert.h"
#include "pictor/pause.h"
#include "pictor/transfer/ping.h"
#include "pictor/transfer/scale_list.h"
#include "support/text.h"

namespace pictor {

ScaleTransfer::ScaleTransfer(FrmConvert& form)
    : form_(form),
      ping_([&folder = form.folder()](std::string_view address) { return Ping(folder, address); }),
      report_(form.folder()(kTransferLogFile)) {}

ScaleTransfer::~ScaleTransfer() = default;

void ScaleTransfer::Command1_Click() {
    // complete_ starts true. It is cleared by Fail, or by Report for any scale that was
    // unreachable or had failures.
    complete_ = true;
    form_.SetWindowEnabled(false);
    form_.ListT.addItem("Estableciendo conexión.");
    // DXGIF3 and Timer1 are turned on only when DXGIF2 is not already visible, and only in that
    // case are they turned off again afterwards.
    bool ownIndicator = !form_.DXGIF2.visible();
    if (ownIndicator) {
        form_.DXGIF3.setVisible(true);
        form_.Timer1.setEnabled(true);
    }
    form_.SetWorkControlsEnabled(false);
    // The category is fixed for the whole run; NormalFolder and ExportFolder need it to be from 1
    // to 5.
    category_ = form_.SelectedCategory();
    std::string address(support::trim(form_.TxtIP.text()));
    if (ping_(address) != 1) {
        form_.ListT.addItem(form_.CmbT.text() + "-->Sin PING.");
        Fail(address, "not reachable (no ping): nothing sent to this store");
    } else {
        SendToStore(address);
    }
    form_.SetWorkControlsEnabled(true);
    if (ownIndicator) {
        form_.DXGIF3.setVisible(false);
        form_.Timer1.setEnabled(false);
    }
    form_.SetWindowEnabled(true);
}

void ScaleTransfer::SendToStore(const std::string& address) {
    // Every error from here on is the transfer's to report and go past, never to stop it.
    form_.ListCategory(kCatResults);
    Pause();
    std::unique_ptr<StoreDatabase> database;
    std::string failure;
    try {
        // A constructor that throws keeps its text for the report. A database that was made but is
        // not open is reported with an empty reason.
        database = std::make_unique<StoreDatabase>(address);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    Pause();
    if (!database || !database->isOpen()) {
        form_.ListT.addItem(form_.CmbT.text() + "-->Sin conexión BBDD.");
        Fail(address, "database not reachable: nothing sent to this store: " + failure);
    } else if (form_.ChkSolo[0].checked()) {
        // The single-scale path does not use the database, although the database has to open
        // first.
        SingleScaleTransfer();
    } else {
        AllScalesTransfer(*database);
    }
    // The connection is closed after the passes, and also on the failure path when an object was
    // made.
    if (database) database->Close();
}

void ScaleTransfer::Fail(std::string_view address, std::string_view what) {
    // Only notes made through Fail mark the transfer incomplete; notes written with report_.Note
    // directly do not.
    complete_ = false;
    report_.Note(form_.CmbT.text(), address, what);
}

void ScaleTransfer::NoteKeptSources(std::string_view folder) {
    report_.Note(form_.CmbT.text(), support::trim(form_.TxtIP.text()),
                 "source pictures kept in " + form_.folder()(folder).string() +
                     ": the transfer did not reach every scale with every file");
}

void ScaleTransfer::Report(const ScaleOutcome& outcome) {
    if (!outcome.reachable || !outcome.failures.empty()) complete_ = false;
    report_.Scale(outcome);
}

void ScaleTransfer::ShowWait() {
    frmWAIT& wait = form_.waitDialog();
    wait.load();
    wait.Label1.setCaption("Starting Transfer...");
    wait.Label2.setCaption("");
    wait.show();
    // The window stays disabled after HideWait; each caller enables it again itself.
    form_.SetWindowEnabled(false);
    Pause();
}

void ScaleTransfer::HideWait() {
    frmWAIT& wait = form_.waitDialog();
    wait.unload();
    wait.hide();
}

}  // namespace pictor
