#pragma once

namespace support {

// Suspends the calling thread for about `milliseconds` ms (at least that long; 0 or less
// returns at once).
void sleepMilliseconds(int milliseconds);

}  // namespace support
