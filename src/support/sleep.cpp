/*
 * Blocks the calling thread with sleep_for; a non-positive duration returns at once.
 */
#include "support/sleep.h"

#include <chrono>
#include <thread>

namespace support {

void sleepMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace support
