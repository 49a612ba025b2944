#include "game/Register.h"

#include "game/engine.h"
#include "runtime/core/Scene.h"
#include "scene/FadingNotice.h"
#include "scene/SmallComponents.h"
#include "scene/TouchButton.h"
#if __has_include("data/ResourceManager.h")
#include "data/ResourceManager.h"
#define HOLDLINE_HAS_RM 1
#endif
#if __has_include("data/GlobalConfig.h")
#include "data/GlobalConfig.h"
#define HOLDLINE_HAS_GC 1
#endif

void registerGameComponents() {
    rt::ComponentRegistry::add<engine>("engine");
    rt::ComponentRegistry::add<TouchButton>("TouchButton");
    rt::ComponentRegistry::add<FadingNotice>("FadingNotice");
    rt::ComponentRegistry::add<EventSystemGuard>("EventSystemGuard");
    rt::ComponentRegistry::add<ScrollPanel>("ScrollPanel");
    rt::ComponentRegistry::add<EmptyBehaviour>("EmptyBehaviour");
    rt::ComponentRegistry::add<InputEventSystem>("InputEventSystem");
#ifdef HOLDLINE_HAS_RM
    rt::ComponentRegistry::add<ResourceManager>("ResourceManager");
#endif
#ifdef HOLDLINE_HAS_GC
    rt::ComponentRegistry::add<GlobalConfig>("GlobalConfig");
#endif
}
