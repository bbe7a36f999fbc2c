// Listing a category and the processing run of the converter window.
#include "pictor/conversion_run.h"
#include "pictor/conversion_threads.h"
#include "pictor/frm_convert.h"
#include "pictor/pause.h"
#include "support/runtime_error.h"
#include "ui/host.h"

namespace pictor {

class FrmConvert::RunHost : public ConversionHost {
  public:
    explicit RunHost(FrmConvert& form) : form_(form) {}

    void Pause() override { pictor::Pause(); }
    void SelectEntry(std::size_t index) override {
        form_.ListImg.setListIndex(static_cast<int>(index));
    }
    void PictureConverted(std::size_t) override {
        form_.Shape1.setBackColor(kShapeBusy);
        form_.repaint();
    }
    void PictureSkipped(std::size_t index) override {
        form_.ListT.addItem("Imagen no convertida: " + form_.ListImg.list(static_cast<int>(index)));
    }
    bool StopRequested() override { return form_.stopFlag_; }

  private:
    FrmConvert& form_;
};

void FrmConvert::ListCategory(int category) {
    if (category == kCatItems) {
        ChkItem.setEnabled(true);
    } else {
        ChkItem.setValue(ui::CheckBox::Unchecked);
        ChkItem.setEnabled(false);
    }
    currentCategory_ = category;
    std::string path = folder_(CategoryFolder(category)).string();
    TxtPath.setText(path);
    pictures_.clear();
    if (path.empty()) return;
    try {
        CollectPictures(path, pictures_, [] { ui::yield(); });
    } catch (const support::RuntimeError& error) {
        pictures_.clear();
        ui::msgBox(error.description(), ui::mb::OkOnly | ui::mb::Exclamation, caption());
    }
    SortPaths(pictures_.paths(), 0, pictures_.count());
    ListImg.clear();
    for (const std::string& picture : pictures_.paths())
        ListImg.addItem(picture);
}

void FrmConvert::CmdProcess_Click() {
    stopFlag_ = false;
    SetWorkControlsEnabled(false);
    std::optional<PictureSize> size = sizeTable_.forCategory(currentCategory_, ChkItem.checked());
    if (!size && ListImg.listCount() > 0) {
        // The list shows the results (or nothing was ever listed): there is no size to scale
        // to, and emptying the results folder would destroy what the list shows.
        ListT.addItem("Elija una categoría para procesar: la lista no es de imágenes a convertir.");
    } else if (size) {
        ConversionJob job{folder_("\\resul\\"), *size, ChkItem.checked(), ConversionThreads()};
        std::vector<std::string> entries = ListImg.items();
        RunHost host(*this);
        try {
            RunConversion(job, entries, host);
        } catch (const std::exception&) {
            // Any error ends the run without a message; the results so far stay.
        }
    }
    Shape1.setBackColor(kShapeIdle);
    SetWorkControlsEnabled(true);
}

void FrmConvert::CmdStop_Click() {
    stopFlag_ = true;
    Shape1.setBackColor(kShapeIdle);
}

}  // namespace pictor
