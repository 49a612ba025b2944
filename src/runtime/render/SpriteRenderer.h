#pragma once
#include <memory>

#include "runtime/render/Renderer.h"

namespace rt {

// Draws a sprite's quad at the object's world transform, placed by the sprite's pivot;
// size = the sprite's world size (its logical size in points / 100) x the world scale.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;

    void draw(DrawContext&) override;
    bool worldBounds(Rect&) const override;
    // Keys: sprite (resource path, or null), color [r,g,b,a], flipX, flipY, plus Renderer's.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;  // sprite (name), color
    std::string_view typeName() const override { return "SpriteRenderer"; }
    bool recyclable() const override;
    void resetTo(const Component& prototype) override;
};

}  // namespace rt
