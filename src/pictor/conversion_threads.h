#pragma once

namespace pictor {

// The number of threads a processing run converts on: the cores this process may run on,
// capped by the environment variable PICTOR_THREADS when it holds a whole number from 1 up
// (anything else is ignored). At least 1.
unsigned ConversionThreads();

// The same rule on given values: `cores` (0 counts as 1) capped by the text `cap` (nullptr when
// the variable is not set).
unsigned ConversionThreads(unsigned cores, const char* cap);

}  // namespace pictor
