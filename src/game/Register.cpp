#include "game/Register.h"

#include "game/engine.h"
#include "runtime/core/Scene.h"
#include "scene/FadingNotice.h"
#include "scene/OutlineCompositor.h"
#include "scene/SmallComponents.h"
#include "scene/TouchButton.h"
#include "data/ResourceManager.h"
#include "data/GlobalConfig.h"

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
}
