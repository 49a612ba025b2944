// Shared set-up of the fuzz targets: quiet log, assets, components registered once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/Register.h"
#include "runtime/core/Log.h"
#include "runtime/core/Register.h"
#include "runtime/resources/Resources.h"

namespace fuzzing {

inline void initOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    rt::Log::setEcho(false);
    rt::Resources::setRoot(HOLDLINE_ASSETS);
    rt::registerRuntimeComponents();
    registerGameComponents();
}

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The log is a ring buffer; cleared per input so it never grows.
inline void resetLog() { rt::Log::clear(); }

}  // namespace fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::initOnce();
    return 0;
}
