/*
 * Draws one sprite through the context and reports the world rectangle it covers, both from the
 * object's current transform. Without a sprite or an object it draws nothing and has no bounds.
 * The rest sets, dumps and resets its fields, the last so that an instance can be reused.
 */
#include "runtime/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <typeinfo>

#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/Props.h"
#include "runtime/resources/Sprite.h"

namespace rt {

void SpriteRenderer::draw(DrawContext& dc) {
    if (!sprite || !object()) return;
    dc.drawSprite(*sprite, transform().localToWorld(), color, flipX, flipY);
}

bool SpriteRenderer::worldBounds(Rect& r) const {
    if (!sprite || !object()) return false;
    Affine2 m = transform().localToWorld();
    Vec2 size = sprite->worldSize();
    // The pivot is the local origin: size 2 x 1 with pivot 0.5, 0.5 spans -1 to 1 and -0.5 to 0.5.
    float x0 = -sprite->pivot.x * size.x, x1 = (1 - sprite->pivot.x) * size.x;
    float y0 = -sprite->pivot.y * size.y, y1 = (1 - sprite->pivot.y) * size.y;
    Vec2 c[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    // All four corners are needed because rotation can make any of them the extreme; a quarter
    // turn makes that example 1 wide and 2 high.
    for (auto& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    r = {minX, minY, maxX - minX, maxY - minY};
    return true;
}

bool SpriteRenderer::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "sprite") return detail::readSprite(value, sprite, error);
    if (key == "color") return detail::readColor(value, color, error);
    if (key == "flipX") return detail::readBool(value, flipX, error);
    if (key == "flipY") return detail::readBool(value, flipY, error);
    return Renderer::setProperty(key, value, error);
}

void SpriteRenderer::dumpTo(nlohmann::json& out) const {
    Renderer::dumpTo(out);
    out["sprite"] = sprite ? nlohmann::json(sprite->name) : nlohmann::json();
    out["color"] = detail::colorJson(color);
}

// The exact type is required, since resetTo() would not reset fields added by a derived class.
bool SpriteRenderer::recyclable() const { return typeid(*this) == typeid(SpriteRenderer); }
void SpriteRenderer::resetTo(const Component& prototype) {
    // The cast is unchecked, so the prototype must be a SpriteRenderer.
    const auto& p = static_cast<const SpriteRenderer&>(prototype);
    resetRendererTo(p);
    sprite = p.sprite;
    color = p.color;
    flipX = p.flipX;
    flipY = p.flipY;
}

}  // namespace rt
