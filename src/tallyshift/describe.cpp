/*
 * Formats any exception as one log line, in numbered form when it is a support::RuntimeError.
 */
#include "tallyshift/describe.h"

#include "support/runtime_error.h"

namespace tallyshift {

std::string describe(const std::exception& e) {
    if (const auto* numbered = dynamic_cast<const support::RuntimeError*>(&e)) {
        return "error " + std::to_string(numbered->number()) + ": " + numbered->description();
    }
    return e.what();
}

}  // namespace tallyshift
