// pictor's command line: the bytes are the argument text. Only the parser runs: nothing here
// converts, transfers or reaches the network.
#include <cstdlib>

#include "pictor/command_line.h"
#include "pictor/size_table.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const pictor::CommandLine line = pictor::ParseCommandLine(fuzz::asText(data, size));
    if (line.category &&
        (*line.category < pictor::kCatPubli || *line.category > pictor::kCatFamilies))
        std::abort();
    (void)line.convertsAndTransfers();
    (void)pictor::SourceFolderToEmpty(line);
    return 0;
}
