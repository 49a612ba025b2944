/*
 * Gives an object a box for pointer hits, sized by hand or from its graphic. Size and offset are
 * kept in local units; containsWorld brings the point into that space, while worldBounds carries
 * the corners out of it.
 */
#include "runtime/input/BoxCollider2D.h"

#include <nlohmann/json.hpp>

#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Sprite.h"

namespace rt {

void BoxCollider2D::onCreate() {
    // A box with just one side at zero counts as set and is left alone.
    if (size.x == 0 && size.y == 0) fitToGraphic();
}

void BoxCollider2D::fitToGraphic() {
    // A renderer without a sprite falls through to the UI element; with neither, nothing changes.
    if (auto* sr = getComponent<SpriteRenderer>(); sr && sr->sprite) {
        Vec2 ws = sr->sprite->worldSize();
        size = ws;
        // The offset leads from the pivot to the centre: a 2 by 1 sprite with pivot (0, 0) gets
        // (1, 0.5).
        offset = {(0.5f - sr->sprite->pivot.x) * ws.x, (0.5f - sr->sprite->pivot.y) * ws.y};
        sized = true;
    } else if (auto* ui = getComponent<UiElement>()) {
        size = ui->size;
        offset = {(0.5f - ui->pivot.x) * size.x, (0.5f - ui->pivot.y) * size.y};
        sized = true;
    }
}

bool BoxCollider2D::containsWorld(Vec2 world) const {
    if (!object()) return false;
    float hw = std::abs(size.x) / 2, hh = std::abs(size.y) / 2;
    if (hw == 0 || hh == 0) return false;
    Affine2 m = transform().localToWorld();
    float det = m.a * m.d - m.b * m.c;
    // A matrix with zero determinant has no inverse.
    if (det == 0 || !std::isfinite(det)) return false;
    Vec2 local = m.inverse().apply(world);
    return std::abs(local.x - offset.x) <= hw && std::abs(local.y - offset.y) <= hh;
}

Rect BoxCollider2D::worldBounds() const {
    if (!object()) return {};
    Affine2 m = transform().localToWorld();
    float hw = std::abs(size.x) / 2, hh = std::abs(size.y) / 2;
    Vec2 corners[4] = {{offset.x - hw, offset.y - hh}, {offset.x + hw, offset.y - hh}, {offset.x + hw, offset.y + hh}, {offset.x - hw, offset.y + hh}};
    // Starting from a real corner, not zero, keeps the origin out of the bounds. A 2 by 2 box
    // turned 45 degrees gives sides of about 2.83.
    Vec2 lo = m.apply(corners[0]), hi = lo;
    for (auto& c : corners) {
        Vec2 p = m.apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {
// `out` is written only after all checks pass, so a bad value leaves the field unchanged.
bool readVec2(const nlohmann::json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}
}  // namespace

bool BoxCollider2D::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "size" || key == "offset") {
        Vec2 v;
        if (!readVec2(value, v)) {
            error = "expected [x, y]";
            return false;
        }
        (key == "size" ? size : offset) = v;
        return true;
    }
    return Component::setProperty(key, value, error);
}

void BoxCollider2D::dumpTo(nlohmann::json& out) const { Component::dumpTo(out); }

}  // namespace rt
