/*
 * The constructor subscribes to the bar, so every range or value change calls echo(). echo()
 * writes a line only after echoProgressTo has set a stream.
 */
#include "tallyshift/frm_proc.h"

#include <fmt/format.h>

namespace tallyshift {

frmProc::frmProc() : Form("frmProc", "tallyshift") {
    setGeometry({0, 0, 420, 90});
    lblproc.setGeometry({12, 10, 396, 20});
    procbar.setGeometry({12, 40, 396, 24});
    subscription_ = procbar.subscribe([this](ui::Control&, ui::Prop what) {
        if (what == ui::Prop::Value || what == ui::Prop::Range) echo();
    });
}

frmProc::~frmProc() {
    procbar.unsubscribe(subscription_);
}

void frmProc::echoProgressTo(std::FILE* out) {
    echoTo_ = out;
}

void frmProc::echo() {
    if (echoTo_ == nullptr) return;
    fmt::print(echoTo_, "tallyshift: step {} of {}\n", procbar.value(), procbar.max());
    // Flushing makes each step reach a pipe or log at once.
    std::fflush(echoTo_);
}

}  // namespace tallyshift
