#pragma once
// A 2D box that takes pointer presses for its object (see Input).
#include "runtime/core/Object.h"

namespace rt {

class BoxCollider2D : public Component {
public:
    Vec2 size{0, 0};    // local units
    Vec2 offset{0, 0};  // centre of the box in local units
    bool sized = false; // size was taken from the sprite or UI element

    // When the size is zero at creation, it is taken from the object's SpriteRenderer sprite
    // (its world size at scale 1, centred by its pivot) or from its UiElement size and pivot.
    void onCreate() override;
    void fitToGraphic();

    // true if the world point lies inside the box (through the object's world transform;
    // a box with zero extent or a zero scale never contains a point).
    bool containsWorld(Vec2 world) const;
    Rect worldBounds() const;  // axis-aligned bounds of the box in the world

    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "BoxCollider2D"; }
};

}  // namespace rt
