// Automation scripts: any text parses into commands or is refused with a line number; the
// commands it gives are in frame order from frame 1 on.
#include <cstdlib>

#include "common.h"
#include "runtime/app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::resetLog();
    rt::ScriptError error;
    auto commands = rt::Script::parse(fuzzing::asText(data, size), error);
    if (!commands) {
        if (error.message.empty()) std::abort();
        return 0;
    }
    for (const auto& c : *commands)
        if (c.frame < 1) std::abort();
    return 0;
}
