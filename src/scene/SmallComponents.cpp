/*
 * Runs the start-up work of two scene components: one searches the scene for an input event
 * component and creates its object when there is none, the other looks up three named objects and
 * shrinks the scroll view.
 */
#include "scene/SmallComponents.h"

#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "strings/Ui.h"

void EventSystemGuard::onCreate() {
    auto& sc = object()->scene();
    bool present = false;
    sc.walkAll([&](rt::Object& o) {
        if (o.getComponent<InputEventSystem>()) present = true;
        return !present;
    });
    if (present) return;
    auto* es = sc.createObject(std::string(strings::ui::eventSystemObject));
    es->addComponent<InputEventSystem>();
    rt::Log::debug("input event object created");
}

// The three references come from name lookups at start. Only a missing scroll view is logged.
void ScrollPanel::onStart() {
    auto& sc = object()->scene();
    caPanel = sc.find(strings::ui::scrollPanelPanel);
    caScrollView = sc.find(strings::ui::scrollPanelView);
    caContent = sc.find(strings::ui::scrollContent);
    if (caScrollView)
        caScrollView->transform().setLocalScale({0.001f, 0.001f, 0.001f});
    else
        rt::Log::errorf("scroll panel {}: no scroll view named {}", object()->name(), strings::ui::scrollPanelView);
}
