// The window's transfers: to the scales of one store, of every store, and to the local picture
// folders.
#include "pictor/frm_convert.h"
#include "pictor/local_copy.h"
#include "pictor/pause.h"
#include "pictor/store_list.h"
#include "pictor/transfer/scale_transfer.h"
#include "ui/host.h"

namespace pictor {

// Connects CopyResultsToFolder to this window: entries are selected in ListImg, progress goes to
// the wait dialog's two labels, and failed names go to ListT.
class FrmConvert::CopyHost : public LocalCopyHost {
  public:
    explicit CopyHost(FrmConvert& form) : form_(form) {}

    void Pause() override { pictor::Pause(); }
    void SelectEntry(std::size_t index) override {
        form_.ListImg.setListIndex(static_cast<int>(index));
    }
    void ShowProgress(std::string_view line1, std::string_view line2) override {
        form_.frmWait_.Label1.setCaption(std::string(line1));
        form_.frmWait_.Label2.setCaption(std::string(line2));
    }
    void CopyFailed(std::string_view name) override {
        form_.ListT.addItem("No se pudo copiar: " + std::string(name));
    }

  private:
    FrmConvert& form_;
};

void FrmConvert::Command1_Click() {
    // The ScaleTransfer object does the sending and keeps its state from one transfer to the next.
    scaleTransfer_->Command1_Click();
}

// Sends to every store in CmbT in turn. Each entry's address is put into TxtIP before
// Command1_Click, so each transfer goes to the store that is selected. ListT is cleared once, so
// the messages of all stores pile up in it.
void FrmConvert::CmdTiendas_Click() {
    ListT.clear();
    DXGIF2.setVisible(true);
    Timer1.setEnabled(true);
    // With an empty store list the loop below does nothing, and only the animation and timer are
    // switched on and off.
    if (CmbT.listCount() > 0) CmbT.setListIndex(0);
    for (int j = 0; j < CmbT.listCount(); ++j) {
        CmbT.setListIndex(j);
        CmbT.form().repaint();
        TxtIP.setText(AddressOfEntry(CmbT.text()));
        Command1_Click();
    }
    Timer1.setEnabled(false);
    DXGIF2.setVisible(false);
}

// Asks for confirmation first. On "Yes" it lists the results folder, shows the wait dialog,
// disables the window and copies every listed result into the category's local folder.
void FrmConvert::CmdToFolder_Click() {
    SetWorkControlsEnabled(false);
    int category = SelectedCategory();
    const LocalCategory& local = LocalCategoryOf(category);
    std::string question =
        "Se transferirán imágenes a carpeta TesselQV de:" + std::string(local.name);
    if (ui::msgBox(question, ui::mb::YesNo | ui::mb::Question, caption()) == ui::MsgResult::Yes) {
        // Lists the results, so the entries handed to the copy are result files and not the
        // category's sources.
        ListCategory(kCatResults);
        Pause();
        frmWait_.load();
        frmWait_.Label1.setCaption("Starting Transfer to TesselQV folder...");
        frmWait_.Label2.setCaption("");
        frmWait_.show();
        SetWindowEnabled(false);
        Pause();
        LocalCopyJob job{folder_("\\resul\\"), folder_("\\tmpimg.png"), folder_(local.folder),
                         ChkBorrado[1].checked(), std::string(local.progress)};
        std::vector<std::string> entries = ListImg.items();
        CopyHost host(*this);
        // An exception here must not skip the steps below, which unload the dialog and give the
        // window back.
        try {
            CopyResultsToFolder(job, entries, host);
        } catch (const std::exception&) {
            // The window must come back whatever happened to the copy.
        }
        frmWait_.unload();
        frmWait_.hide();
        Pause();
        SetWindowEnabled(true);
    }
    // This runs after both answers, so a "No" also gives back the work controls disabled at the
    // start.
    SetWorkControlsEnabled(true);
    SetWindowEnabled(true);
}

}  // namespace pictor
