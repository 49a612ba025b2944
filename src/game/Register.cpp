/*
 * Ties text names to component types in rt::ComponentRegistry, so that data holding just a name
 * can lead to a C++ type. The single function is a run of separate add calls: none uses the result
 * of another, and nothing is stored on this side. The string is the key that the data has to
 * match, so renaming a class leaves its old key valid until the string is changed too, and a
 * changed string needs the same change in the data that uses it.
 */
#include "game/Register.h"

#include "battle/DropItem.h"
#include "battle/unit_bullet.h"
#include "battle/unit_bullet_enemy.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "battle/unit_summon.h"
#include "game/engine.h"
#include "runtime/core/Scene.h"
#include "scene/FadingNotice.h"
#include "scene/OutlineCompositor.h"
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
    rt::ComponentRegistry::add<OutlineCompositor>("OutlineCompositor");
    rt::ComponentRegistry::add<EventSystemGuard>("EventSystemGuard");
    rt::ComponentRegistry::add<ScrollPanel>("ScrollPanel");
    rt::ComponentRegistry::add<EmptyBehaviour>("EmptyBehaviour");
    rt::ComponentRegistry::add<InputEventSystem>("InputEventSystem");
    rt::ComponentRegistry::add<ResourceManager>("ResourceManager");
    rt::ComponentRegistry::add<GlobalConfig>("GlobalConfig");
    // platform services
    rt::ComponentRegistry::add<RewardedAdHelper>("RewardedAdHelper");
    rt::ComponentRegistry::add<PlatformSdkInit>("PlatformSdkInit");
    // The key leaves out the adsdk namespace; the other keys equal their type names letter for
    // letter.
    rt::ComponentRegistry::add<adsdk::OfflineAdSdk>("OfflineAdSdk");
    // the battle
    rt::ComponentRegistry::add<unit_hero>("unit_hero");
    rt::ComponentRegistry::add<unit_summon>("unit_summon");
    rt::ComponentRegistry::add<unit_enemy>("unit_enemy");
    rt::ComponentRegistry::add<unit_bullet>("unit_bullet");
    rt::ComponentRegistry::add<unit_bullet_enemy>("unit_bullet_enemy");
    rt::ComponentRegistry::add<DropItem>("DropItem");
}
