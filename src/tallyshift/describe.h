#pragma once

#include <exception>
#include <string>

namespace tallyshift {

// A one-line account of an error for the log: "error <number>: <description>" for a numbered
// run-time error, the exception's own text otherwise.
std::string describe(const std::exception& e);

}  // namespace tallyshift
