/*
 * Lays out and draws world-space UI rectangles, images and text, and turns presses into button
 * clicks. Each element is a rectangle given by size and pivot in local units, which the object's
 * transform takes to the world; drawing and bounds start from it, and a button's hit test uses the
 * bounds. Text that runs over its rectangle is set smaller by a remembered factor, which drawing
 * and the reported text bounds share. A button alters the picture only through the tint of the
 * image beside it. The reset methods at the end copy a prototype field by field, so a new property
 * needs a line there as well.
 */
#include "runtime/render/Ui.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "runtime/core/Log.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/detail/Text.h"
#include "runtime/render/detail/Props.h"
#include "runtime/resources/Resources.h"

namespace rt {

// ---------------------------------------------------------------------------------------
// UiElement

void UiElement::worldCorners(Vec2 out[4]) const {
    // Without an object the matrix is the identity and the corners come out in local units. The
    // pivot is the fraction of the size that sits at the local origin: a 100 x 40 element with
    // pivot (0.5, 0) spans x from -50 to 50 and y from 0 to 40.
    Affine2 m = object() ? transform().localToWorld() : Affine2{};
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    out[0] = m.apply({x0, y0});
    out[1] = m.apply({x1, y0});
    out[2] = m.apply({x1, y1});
    out[3] = m.apply({x0, y1});
}

// Takes the extremes of all four corners, because a rotation or a negative scale can make any of
// them the lowest or the leftmost. A 100 x 100 square turned by 45 degrees gives bounds of about
// 141 x 141.
Rect UiElement::worldRect() const {
    Vec2 c[4];
    worldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool UiElement::worldBounds(Rect& r) const {
    r = worldRect();
    return true;
}

bool UiElement::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "size") return detail::readVec2(value, size, error);
    if (key == "pivot") return detail::readVec2(value, pivot, error);
    if (key == "raycastTarget") return detail::readBool(value, raycastTarget, error);
    return Renderer::setProperty(key, value, error);
}

namespace {
// The element's local rectangle (x, y = lower left).
Rect localRect(const UiElement& e) {
    return {-e.pivot.x * e.size.x, -e.pivot.y * e.size.y, e.size.x, e.size.y};
}
}  // namespace

// ---------------------------------------------------------------------------------------
// UiImage

void UiImage::draw(DrawContext& dc) {
    if (!object()) return;
    // Multiplied for this draw only: a channel of 0.5 under a pressed tint of 0.78 shows as 0.39,
    // and color itself keeps 0.5.
    Color shown{color.r * buttonTint.r, color.g * buttonTint.g, color.b * buttonTint.b, color.a * buttonTint.a};
    Affine2 m = transform().localToWorld();
    Rect r = localRect(*this);
    if (sprite && sprite->texture && preserveAspect) {
        Vec2 s = sprite->sizePoints();
        // The sprite's size is divided by below, so an empty sprite or rectangle skips the fitting
        // and keeps the full rectangle.
        if (s.x > 0 && s.y > 0 && r.w > 0 && r.h > 0) {
            // The smaller ratio keeps both sides inside. A 50 x 100 sprite in a 100 x 100
            // rectangle gets k = min(2, 1) = 1, stays 50 wide and is centred with 25 free on each
            // side.
            float k = std::min(r.w / s.x, r.h / s.y);
            float w = s.x * k, h = s.y * k;
            r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
        }
    }
    Vec2 corners[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x + r.w, r.y + r.h}),
                       m.apply({r.x, r.y + r.h})};
    // Three cases: a sprite with a texture is drawn from it, no sprite at all gives a solid
    // rectangle, and a sprite that has no texture draws nothing.
    if (sprite && sprite->texture) {
        float tw = static_cast<float>(std::max(1, sprite->texture->width()));
        float th = static_cast<float>(std::max(1, sprite->texture->height()));
        float u0 = sprite->rect.x / tw, u1 = (sprite->rect.x + sprite->rect.w) / tw;
        float v0 = sprite->rect.y / th, v1 = (sprite->rect.y + sprite->rect.h) / th;
        // The corners start at the lower left, while the sprite's rectangle counts its rows from
        // the top of the image, so the two lower corners take the larger v.
        Vec2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        dc.drawQuad(sprite->texture.get(), corners, uv, shown);
    } else if (!sprite) {
        Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        dc.drawQuad(nullptr, corners, uv, shown);
    }
}

bool UiImage::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "sprite") return detail::readSprite(value, sprite, error);
    if (key == "color") return detail::readColor(value, color, error);
    if (key == "preserveAspect") return detail::readBool(value, preserveAspect, error);
    return UiElement::setProperty(key, value, error);
}

void UiImage::dumpTo(nlohmann::json& out) const {
    Renderer::dumpTo(out);
    out["sprite"] = sprite ? nlohmann::json(sprite->name) : nlohmann::json();
    out["color"] = detail::colorJson(color);
}

// ---------------------------------------------------------------------------------------
// UiText

namespace {
// The block holds a bare pointer to the font, so it may be used only while the text keeps that
// font.
detail::TextBlock blockOf(const UiText& t) {
    detail::TextBlock tb;
    tb.text = t.text;
    tb.font = t.font.get();
    tb.emLocal = static_cast<float>(t.fontSize);
    tb.lineSpacing = t.lineSpacing;
    // The anchors are numbered row by row, three to a row, so the column is the remainder and the
    // row the quotient: LowerCenter is 7, which gives hAlign 1 and vAlign 2. Reordering the enum
    // would break this.
    int a = static_cast<int>(t.alignment);
    tb.hAlign = a % 3;
    tb.vAlign = a / 3;
    return tb;
}
}  // namespace

float UiText::fitFactor(float ppu) const {
    if (!fitToBox || text.empty() || !object()) return 1;
    Affine2 m = transform().localToWorld();
    // The memo compares this one length instead of the whole matrix, so an element that merely
    // moves is not measured again.
    float scale = std::sqrt(m.c * m.c + m.d * m.d);
    if (fit_.ppu == ppu && fit_.scale == scale && fit_.fontSize == fontSize && fit_.size.x == size.x &&
        fit_.size.y == size.y && fit_.text == text)
        return fit_.factor;
    float f = 1;
    Rect box = localRect(*this), r;
    // Measured at the full font size, in the same local units as the box. A text of 200 x 20 in a
    // box of 100 x 40 gives min(1, 0.5, 2) = 0.5 before fitTextShare; the 1 keeps a short text
    // from being enlarged. If nothing can be measured the factor stays 1, and that is remembered
    // too.
    if (detail::measureTextBlock(blockOf(*this), m, ppu, box, true, r) && r.w > 0 && r.h > 0) {
        f = std::min({1.f, box.w / r.w, box.h / r.h});
        f = detail::fitTextShare(f);
    }
    fit_ = {text, ppu, scale, fontSize, size, f};
    return f;
}

void UiText::draw(DrawContext& dc) {
    if (text.empty() || !object()) return;
    detail::TextBlock tb = blockOf(*this);
    // Only the em shrinks, not the matrix, so the shadow and outline offsets keep their full
    // length in local units.
    tb.emLocal *= fitFactor(dc.pixelsPerUnit());
    Affine2 m = transform().localToWorld();
    Rect box = localRect(*this);
    // Painted from back to front: shadow, outline, then the text itself, which must come last to
    // lie on top.
    if (shadow) {
        Color sc = shadowColor;
        // Scaled by the text's own alpha so that the shadow fades along with it: 0.5 under a text
        // at 0.5 is drawn at 0.25. The outline does the same.
        sc.a *= color.a;
        detail::drawTextBlock(dc, m, tb, box, true, sc, shadowOffset);
    }
    if (outline) {
        Color oc = outlineColor;
        oc.a *= color.a;
        float d = outlineWidth;
        // The outline is the text drawn four more times, shifted along the diagonals, so a text
        // with both outline and shadow is drawn six times.
        const Vec2 offs[4] = {{d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (auto o : offs) detail::drawTextBlock(dc, m, tb, box, true, oc, o);
    }
    detail::drawTextBlock(dc, m, tb, box, true, color, {0, 0});
}

// Repeats the steps of draw without drawing. The fit depends on ppu, so the result matches the
// picture only for the density the text is drawn at. When it returns false, out is left untouched.
bool UiText::textWorldRect(float ppu, Rect& out) const {
    if (text.empty() || !object()) return false;
    detail::TextBlock tb = blockOf(*this);
    tb.emLocal *= fitFactor(ppu);
    Affine2 m = transform().localToWorld();
    Rect r;
    if (!detail::measureTextBlock(tb, m, ppu, localRect(*this), true, r)) return false;
    Vec2 c[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x + r.w, r.y + r.h}),
                 m.apply({r.x, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool UiText::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "text") return detail::readString(value, text, error);
    if (key == "font") {
        if (value.is_null()) {
            font.reset();
            return true;
        }
        std::string path;
        if (!detail::readString(value, path, error)) return false;
        font = path.empty() ? nullptr : Resources::loadFont(path);
        return true;
    }
    if (key == "fontSize") return detail::readInt(value, fontSize, error);
    if (key == "color") return detail::readColor(value, color, error);
    // Both keys set the same field, so when both are given the one applied later wins.
    if (key == "alignment" || key == "anchor") {
        if (!TextLabel::parseAnchor(value, alignment)) {
            error = "expected an anchor name (e.g. \"MiddleCenter\") or 0-8";
            return false;
        }
        return true;
    }
    if (key == "lineSpacing") return detail::readFloat(value, lineSpacing, error);
    if (key == "fitToBox") return detail::readBool(value, fitToBox, error);
    if (key == "outline") return detail::readBool(value, outline, error);
    if (key == "outlineColor") return detail::readColor(value, outlineColor, error);
    if (key == "outlineWidth") return detail::readFloat(value, outlineWidth, error);
    if (key == "shadow") return detail::readBool(value, shadow, error);
    if (key == "shadowColor") return detail::readColor(value, shadowColor, error);
    if (key == "shadowOffset") return detail::readVec2(value, shadowOffset, error);
    return UiElement::setProperty(key, value, error);
}

void UiText::dumpTo(nlohmann::json& out) const {
    Renderer::dumpTo(out);
    out["text"] = text;
    out["color"] = detail::colorJson(color);
}

// ---------------------------------------------------------------------------------------
// UiButton

int UiButton::addListener(std::function<void()> fn) {
    // Removing a listener does not free its number, so an old id cannot hit a listener added
    // afterwards; an unknown id removes nothing.
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void UiButton::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
                     listeners_.end());
}

void UiButton::removeAllListeners() { listeners_.clear(); }

// Does not look at interactable or the pressed state; onPointerUp checks those before it calls
// this. Empty functions are skipped, as calling one would throw.
void UiButton::click() {
    // A copy: a listener may replace the listeners (or destroy this object) while it runs.
    auto calls = listeners_;
    for (auto& [id, fn] : calls)
        if (fn) fn();
}

void UiButton::applyTint(bool pressed) {
    if (auto* img = getComponent<UiImage>()) img->buttonTint = pressed ? pressedColor : normalColor;
}

void UiButton::onPointerDown() {
    if (!interactable) return;
    pressed_ = true;
    applyTint(true);
}

namespace {
// The element's rectangle decides if there is one, and the collider is asked only without it. With
// no main camera the pointer counts as outside, so a release does not click.
bool pointerOver(const UiButton& b) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vec3 w = cam->screenToWorld(Input::pointerPixel());
    Vec2 p{w.x, w.y};
    if (auto* e = b.getComponent<UiElement>()) return e->worldRect().contains(p);
    if (auto* c = b.getComponent<BoxCollider2D>()) return c->containsWorld(p);
    return false;
}

// Walks from the parent up to the root, so a drag of an outer scroll view also cancels the click
// of a button in a nested one.
bool scrollDragged(const Object* o) {
    for (const Object* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto* sv = p->getComponent<ScrollView>())
            if (sv->dragHappened()) return true;
    return false;
}
}  // namespace

void UiButton::onPointerUp() {
    if (!pressed_) return;
    // The press is ended and the tint put back before any of the checks, so a button made
    // non-interactable while held does not stay tinted. The click comes last because a listener
    // may destroy this object.
    pressed_ = false;
    applyTint(false);
    if (!interactable || !isActiveAndEnabled()) return;
    if (!pointerOver(*this) || scrollDragged(object())) return;
    click();
}

void UiButton::onDisable() {
    // A press cut short by disabling is dropped, so the later release finds pressed_ false and
    // fires nothing. An unpressed button leaves the image's tint alone.
    if (pressed_) applyTint(false);
    pressed_ = false;
}

bool UiButton::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "interactable") return detail::readBool(value, interactable, error);
    // Both colours are just stored here; the image takes them at the next press or release.
    if (key == "normalColor") return detail::readColor(value, normalColor, error);
    if (key == "pressedColor") return detail::readColor(value, pressedColor, error);
    return Component::setProperty(key, value, error);
}

}  // namespace rt

// ---- recycled instances: back to the template's values --------------------------------------
namespace rt {

// An exact type match: a subclass that inherits this answers false, since the reset here would
// miss its own fields.
bool UiElement::recyclable() const { return typeid(*this) == typeid(UiElement); }
// The cast is unchecked, so the prototype must be of the same type.
void UiElement::resetTo(const Component& prototype) { resetElementTo(static_cast<const UiElement&>(prototype)); }

bool UiImage::recyclable() const { return typeid(*this) == typeid(UiImage); }
void UiImage::resetTo(const Component& prototype) {
    const auto& p = static_cast<const UiImage&>(prototype);
    resetElementTo(p);
    sprite = p.sprite;
    color = p.color;
    preserveAspect = p.preserveAspect;
    buttonTint = p.buttonTint;
}

bool UiText::recyclable() const { return typeid(*this) == typeid(UiText); }
void UiText::resetTo(const Component& prototype) {
    const auto& p = static_cast<const UiText&>(prototype);
    resetElementTo(p);
    text = p.text;  // into the text's own buffer
    font = p.font;
    fontSize = p.fontSize;
    color = p.color;
    alignment = p.alignment;
    lineSpacing = p.lineSpacing;
    outline = p.outline;
    outlineColor = p.outlineColor;
    outlineWidth = p.outlineWidth;
    shadow = p.shadow;
    shadowColor = p.shadowColor;
    shadowOffset = p.shadowOffset;
    fitToBox = p.fitToBox;
    // The memo is emptied in place rather than replaced. A ppu of -1 matches no real density, so
    // the next fit is measured afresh.
    fit_.text.clear();
    fit_.ppu = -1;
    fit_.scale = 0;
    fit_.fontSize = 0;
    fit_.size = {};
    fit_.factor = 1;
}

bool UiButton::recyclable() const { return typeid(*this) == typeid(UiButton); }
void UiButton::resetTo(const Component& prototype) {
    const auto& p = static_cast<const UiButton&>(prototype);
    interactable = p.interactable;
    normalColor = p.normalColor;
    pressedColor = p.pressedColor;
    listeners_.clear();  // the list keeps its room
    // Numbering goes back to the prototype's, so ids handed out before the reset can come up again
    // and must not be kept across it.
    nextId_ = p.nextId_;
    pressed_ = false;
}

}  // namespace rt
