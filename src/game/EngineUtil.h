#pragma once
// Small helpers the controller's concern files share: scene lookups and playing a clip
// through an object's touch button.
#include <string_view>

#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Scene.h"
#include "runtime/render/TextLabel.h"
#include "scene/TouchButton.h"
#include "strings/Ui.h"

namespace engine_util {

inline rt::Object* findNamed(std::string_view name) { return rt::scene().find(name); }

// Finds a scene object by name, including inactive ones (the tab panels start hidden).
inline rt::Object* findAnywhere(std::string_view name) {
    rt::Object* found = nullptr;
    rt::scene().walkAll([&](rt::Object& o) {
        if (o.name() == name && !o.isBeingDestroyed()) found = &o;
        return found == nullptr;
    });
    return found;
}

inline rt::TextLabel* labelOf(rt::Object* o) { return o ? o->getComponent<rt::TextLabel>() : nullptr; }

// Every clip plays through some object's touch button (which honours the sound option).
inline void playThrough(const rt::Ref<rt::Object>& o, std::string_view clip) {
    if (!o) return;
    if (auto* tb = o->getComponent<TouchButton>()) tb->playSound(clip);
}

inline void setActive(const rt::Ref<rt::Object>& o, bool active) {
    if (o) o->setActive(active);
}

inline rt::Object* badgeOf(const rt::Ref<rt::Object>& o) {
    return o ? o->findChild(strings::ui::badgeObject) : nullptr;
}

}  // namespace engine_util
