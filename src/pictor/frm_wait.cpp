/*
 * Wait dialog whose timer, switched on when it loads, repaints it on each tick, so its two
 * progress lines stay current during long copies. Abandonar calls the end-program callback given
 * to the constructor.
 */
#include "pictor/frm_wait.h"

#include "pictor/pause.h"

namespace pictor {

namespace {
constexpr int kTick = 1000;
}  // namespace

frmWAIT::frmWAIT(std::function<void()> endProgram)
    : Form("frmWAIT", "Wait a minute..."), endProgram_(std::move(endProgram)) {
    move(0, 0, 360, 120);
    Label1.move(12, 12, 336, 20);
    Label2.move(12, 36, 336, 20);
    Command1.move(124, 72, 112, 32);
    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool&) { Form_Unload(); };
    onTerminate = [this] { Form_Terminate(); };
    Command1.onClick = [this] { Command1_Click(); };
    TimerWait.onTimer = [this] { TimerWait_Timer(); };
}

void frmWAIT::Form_Load() {
    Pause();
    TimerWait.setInterval(kTick);
    TimerWait.setEnabled(true);
    repaint();
    Pause();
}

void frmWAIT::TimerWait_Timer() {
    Pause();
    repaint();
    Pause();
}

// Unload and terminate both stop the timer, so a closed dialog gets no further repaints.
void frmWAIT::Form_Unload() {
    TimerWait.setEnabled(false);
}

void frmWAIT::Form_Terminate() {
    TimerWait.setEnabled(false);
}

void frmWAIT::Command1_Click() {
    endProgram_();
}

}  // namespace pictor
