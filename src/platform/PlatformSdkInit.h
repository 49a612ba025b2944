#pragma once
// Starts the game-platform SDK once, when its scene starts, with the game's fixed options.
#include "platform/sdk/PlatformSdk.h"
#include "runtime/core/Object.h"

class PlatformSdkInit : public rt::Component {
public:
    PlatformSdkInit() = default;
    // The options the game starts the SDK with.
    static platformsdk::InitOptions buildOptions();
    void onStart() override;
    std::string_view typeName() const override { return "PlatformSdkInit"; }
};
