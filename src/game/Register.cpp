#include "game/Register.h"

#include "game/engine.h"
#include "runtime/core/Scene.h"
#include "scene/FadingNotice.h"
#include "scene/SmallComponents.h"
#include "scene/TouchButton.h"
#include "data/ResourceManager.h"
#include "data/GlobalConfig.h"
#include "platform/PlatformSdkInit.h"
#include "platform/RewardedAdHelper.h"
#include "platform/sdk/OfflineAdSdk.h"

void registerGameComponents() {
    rt::ComponentRegistry::add<engine>("engine");
    rt::ComponentRegistry::add<TouchButton>("TouchButton");
    rt::ComponentRegistry::add<FadingNotice>("FadingNotice");
    rt::ComponentRegistry::add<EventSystemGuard>("EventSystemGuard");
    rt::ComponentRegistry::add<ScrollPanel>("ScrollPanel");
    rt::ComponentRegistry::add<EmptyBehaviour>("EmptyBehaviour");
    rt::ComponentRegistry::add<InputEventSystem>("InputEventSystem");
    rt::ComponentRegistry::add<ResourceManager>("ResourceManager");
    rt::ComponentRegistry::add<GlobalConfig>("GlobalConfig");
    // platform services
    rt::ComponentRegistry::add<RewardedAdHelper>("RewardedAdHelper");
    rt::ComponentRegistry::add<PlatformSdkInit>("PlatformSdkInit");
    rt::ComponentRegistry::add<adsdk::OfflineAdSdk>("OfflineAdSdk");
}
