#include "pictor/conversion_threads.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace pictor {

namespace {

// The cores the scheduler lets this process use (a container or `taskset` may give fewer than
// the machine has), else the machine's.
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

}  // namespace

unsigned ConversionThreads() {
    return ConversionThreads(UsableCores(), std::getenv("PICTOR_THREADS"));
}

unsigned ConversionThreads(unsigned cores, const char* cap) {
    unsigned threads = std::max(cores, 1u);
    if (cap == nullptr) return threads;
    unsigned limit = 0;
    const char* end = cap + std::strlen(cap);
    auto [rest, error] = std::from_chars(cap, end, limit);
    if (error != std::errc() || rest != end || limit == 0) return threads;
    return std::min(threads, limit);
}

}  // namespace pictor
