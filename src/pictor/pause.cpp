/*
 * Gives other threads and the window's pending events a turn between long steps.
 */
#include "pictor/pause.h"

#include "support/sleep.h"
#include "ui/host.h"

namespace pictor {

void Pause() {
    support::sleepMilliseconds(1);
    ui::yield();
}

}  // namespace pictor
