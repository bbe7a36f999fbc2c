// The unattended job of an argument text.
#include "pictor/command_line.h"
#include "pictor/delete_files.h"
#include "pictor/frm_convert.h"
#include "pictor/pause.h"
#include "pictor/transfer/scale_transfer.h"

namespace pictor {

// Does nothing without an argument text. Otherwise it clears the four category options, applies
// and keeps any settings given, selects the category, converts and transfers when asked, empties
// the source folder when asked, and then always ends the program.
void FrmConvert::Form_Activate() {
    if (argumentText_.empty()) return;
    CommandLine commandLine = ParseCommandLine(argumentText_);
    for (ui::OptionButton* option : {&OptPubli, &OptArt, &OptVend, &OptFam})
        option->setValue(false);
    if (commandLine.settings) {
        ChkSolo[0].setValue(commandLine.settings->solo);
        ChkBorrado[0].setValue(commandLine.settings->borrado);
        ChkNoLocal.setValue(commandLine.settings->noLocal);
        TxtIP.setText(commandLine.settings->address);
        // The settings just put into the controls are kept, so the transfer below uses them.
        CmdSave_Click();
    }
    // A missing or unknown category leaves all four options cleared, so SelectedCategory gives 5
    // (Logos).
    switch (commandLine.category.value_or(0)) {
        case kCatPubli:
            OptPubli.setValue(true);
            break;
        case kCatItems:
            OptArt.setValue(true);
            break;
        case kCatVendors:
            OptVend.setValue(true);
            break;
        case kCatFamilies:
            OptFam.setValue(true);
            break;
        default:
            break;
    }
    if (commandLine.convertsAndTransfers()) {
        // The repaint and each Pause let the window draw and handle its events before the next
        // long step starts.
        repaint();
        Pause();
        CmdProcess_Click();
        Pause();
        Command1_Click();
        Pause();
    }
    if (auto source = SourceFolderToEmpty(commandLine)) {
        // Until every scale has them, the source pictures are the only copies on their way.
        if (!commandLine.convertsAndTransfers() || scaleTransfer_->LastTransferComplete())
            DeleteFiles(folder_(*source));
        else
            scaleTransfer_->NoteKeptSources(*source);
    }
    endProgram_();
}

}  // namespace pictor
