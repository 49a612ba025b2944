#pragma once
// Small behaviours placed by the scene itself.
#include "runtime/core/Object.h"
#include "runtime/core/Ref.h"

// Makes sure the scene has its input event object. The runtime routes pointer input without
// one, so the object is a marker: it is made once, and a scene that has it gets no second.
class EventSystemGuard : public rt::Component {
public:
    void onCreate() override;
    std::string_view typeName() const override { return "EventSystemGuard"; }
};

// Hides a scroll view when its scene starts (scales it down to 0.001).
class ScrollPanel : public rt::Component {
public:
    rt::Ref<rt::Object> caPanel;
    rt::Ref<rt::Object> caScrollView;
    rt::Ref<rt::Object> caContent;
    void onStart() override;
    std::string_view typeName() const override { return "ScrollPanel"; }
};

// Does nothing.
class EmptyBehaviour : public rt::Component {
public:
    std::string_view typeName() const override { return "EmptyBehaviour"; }
};

// The marker component of the input event object.
class InputEventSystem : public rt::Component {
public:
    std::string_view typeName() const override { return "InputEventSystem"; }
};
