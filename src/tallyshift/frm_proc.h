#pragma once

#include <cstdio>

#include "ui/controls.h"
#include "ui/form.h"

namespace tallyshift {

// The progress form of the copy engine: one bar whose value is the number of the step done.
class frmProc : public ui::Form {
  public:
    frmProc();
    ~frmProc() override;

    ui::Label lblproc{*this, "lblproc", "Moving sales history to the monthly archives..."};
    ui::ProgressBar procbar{*this, "procbar"};

    // Writes every change of the bar's range or value to `out` as one line
    // "tallyshift: step <value> of <max>", for runs without a window. nullptr stops it.
    void echoProgressTo(std::FILE* out);

  private:
    void echo();

    std::FILE* echoTo_ = nullptr;
    int subscription_ = 0;
};

}  // namespace tallyshift
