// tallyshift's reading of the management application's settings file: the bytes are the file.
#include "scratch.h"
#include "support/runtime_error.h"
#include "tallyshift/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::writeScratch("tesseltouch.ini", data, size);
    try {
        (void)tallyshift::ReadSettings(file);
    } catch (const support::RuntimeError&) {
    }
    for (const std::string& value : tallyshift::splitSettingValues(fuzz::asText(data, size))) {
        try {
            (void)tallyshift::settingToBool(value);
        } catch (const support::RuntimeError&) {
        }
    }
    return 0;
}
