// tallyshift's hand-off file: the bytes are the file "fifo", read and its database path located
// as the start-up does (nothing is opened or created).
#include "scratch.h"
#include "support/runtime_error.h"
#include "tallyshift/handoff.h"
#include "tallyshift/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::writeScratch("fifo", data, size);
    try {
        const tallyshift::Handoff handoff = tallyshift::readHandoff(file);
        const auto paths =
            tallyshift::locateWorkingDatabase(handoff.workingDatabase, fuzz::scratchFolder());
        (void)tallyshift::archiveFolder(paths.baseFolder);
        (void)tallyshift::hostPath(handoff.settingsFile, fuzz::scratchFolder());
    } catch (const support::RuntimeError&) {
    }
    return 0;
}
