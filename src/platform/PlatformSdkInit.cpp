/*
 * Fills the SDK's start options from the game's string constants, passing the client token through
 * a setting lookup, and initialises the SDK with them when the component starts.
 */
#include "platform/PlatformSdkInit.h"

#include "strings/Progression.h"

namespace prog = strings::prog;

platformsdk::InitOptions PlatformSdkInit::buildOptions() {
    platformsdk::InitOptions o;
    o.clientId = std::string(prog::platformClientId);
    o.clientToken = prog::setting(prog::platformClientTokenSetting, prog::platformClientToken);
    o.enableLog = false;
    o.region = platformsdk::Region::MainlandChina;
    o.preferredLanguage = std::string(prog::platformLanguage);
    return o;
}

void PlatformSdkInit::onStart() { platformsdk::current().initialize(buildOptions()); }
