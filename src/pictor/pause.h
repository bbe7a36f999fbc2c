#pragma once

namespace pictor {

// Sleeps one millisecond, then lets the windows handle their pending events and due timers.
// Long steps call it between pictures and files so that the window stays responsive.
void Pause();

}  // namespace pictor
