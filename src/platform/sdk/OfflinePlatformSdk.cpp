#include "platform/sdk/PlatformSdk.h"

#include "runtime/core/Log.h"

namespace platformsdk {

void OfflinePlatformSdk::initialize(const InitOptions& options) {
    last_ = options;
    ++count_;
    // The token is a key: the line says only whether one was given.
    rt::Log::debugf("platform sdk: initialised offline (client {}, token {}, log {}, region {}, language {})",
                    options.clientId, options.clientToken.empty() ? "missing" : "given",
                    options.enableLog ? "on" : "off",
                    options.region == Region::MainlandChina ? "mainland China" : "global",
                    options.preferredLanguage);
}

OfflinePlatformSdk& offline() {
    static OfflinePlatformSdk sdk;
    return sdk;
}

PlatformSdk& current() { return offline(); }

}  // namespace platformsdk
