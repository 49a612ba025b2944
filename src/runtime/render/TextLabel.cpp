/*
 * Draws a block of text at an object's transform, shrinking it when it would run out of its box.
 * Drawing and measuring both build the block with blockOf() and scale it by fitFactor(), so at the
 * same pixels per unit they use the same size. The box comes from boxWorldRect(), and the last
 * factor is cached in fit_ because finding it means measuring the text. Property handling and
 * resetting for reuse complete the class.
 */
#include "runtime/render/TextLabel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <typeinfo>

#include "runtime/render/detail/Text.h"
#include "runtime/render/detail/Props.h"
#include "runtime/resources/Resources.h"

namespace rt {

namespace {
// The order must match the Anchor values: the index is cast to Anchor, and elsewhere the value is
// split into column (% 3) and row (/ 3).
constexpr std::array<std::string_view, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
}

bool TextLabel::parseAnchor(const nlohmann::json& value, Anchor& out) {
    // Names must match exactly, including case. On failure out is left untouched.
    if (value.is_string()) {
        auto s = value.get<std::string>();
        for (size_t i = 0; i < kAnchorNames.size(); ++i)
            if (s == kAnchorNames[i]) {
                out = static_cast<Anchor>(i);
                return true;
            }
        return false;
    }
    if (value.is_number_integer()) {
        // Read as 64 bits so that the range is checked before the value is narrowed.
        auto i = value.get<int64_t>();
        if (i < 0 || i > 8) return false;
        out = static_cast<Anchor>(i);
        return true;
    }
    return false;
}

namespace {

detail::TextBlock blockOf(const TextLabel& l) {
    detail::TextBlock tb;
    tb.text = l.text;
    // A plain pointer: the label's shared pointer is what keeps the font alive while the block is
    // in use.
    tb.font = l.font.get();
    tb.emLocal = static_cast<float>(l.fontSize) * l.characterSize;
    tb.lineSpacing = l.lineSpacing;
    // Anchor 5, MiddleRight, splits into column 2 and row 1.
    int a = static_cast<int>(l.anchor);
    tb.hAlign = a % 3;
    tb.vAlign = a / 3;
    tb.lineAlign = static_cast<int>(l.alignment);
    return tb;
}

Rect worldRectOf(const Affine2& m, Rect r) {
    // Takes the extremes of all four corners, so a rotated rectangle yields its upright enclosing
    // box.
    Vec2 c[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x + r.w, r.y + r.h}),
                 m.apply({r.x, r.y + r.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The drawn graphic of an object (its sprite or UI element), in world units.
bool graphicOf(const Object& o, Rect& out) {
    for (const auto& c : o.components()) {
        auto* r = dynamic_cast<const Renderer*>(c.get());
        // Labels are skipped so that text does not serve as a box for text, and disabled renderers
        // do not count. The first remaining one with bounds wins.
        if (!r || dynamic_cast<const TextLabel*>(r) || !r->enabled()) continue;
        if (r->worldBounds(out)) return true;
    }
    return false;
}

// Exact comparison is enough here, as it only tells whether the cached inputs changed; a tiny
// change just causes another measurement.
bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool sameAffine(const Affine2& a, const Affine2& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

float TextLabel::fitFactor(float ppu) const {
    Rect boxRect;
    // A factor of 1 means the text keeps its full size. These cases return before the cache is
    // looked at.
    if (!fitToBox || text.empty() || !object() || !boxWorldRect(boxRect)) return 1;
    Affine2 m = transform().localToWorld();
    float em = static_cast<float>(fontSize) * characterSize;
    if (fit_.ppu == ppu && fit_.em == em && fit_.text == text && sameRect(fit_.box, boxRect) && sameAffine(fit_.m, m))
        return fit_.factor;
    float f = 1;
    Rect local;
    // Measures at full size, without any earlier factor. If measuring fails, f stays 1.
    if (detail::measureTextBlock(blockOf(*this), m, ppu, {}, false, local)) {
        Rect t = worldRectOf(m, local);
        Vec2 a = m.apply({0, 0});  // the anchor point: the text shrinks toward it
        // Each side that runs out: the share of its reach from the anchor that the box has.
        auto side = [&](float edge, float boxEdge, bool beyond) {
            // With the anchor at 0, a text edge at 4 and a box edge at 3, the share is 0.75. On
            // the left both values are negative and the ratio works out the same. When the anchor
            // lies on or outside that box edge the ratio is not positive, and the side is ignored
            // because shrinking toward the anchor could not bring it in.
            float reach = edge - a.x, room = boxEdge - a.x;
            if (beyond && reach != 0 && room / reach > 0) f = std::min(f, room / reach);
        };
        auto sideY = [&](float edge, float boxEdge, bool beyond) {
            float reach = edge - a.y, room = boxEdge - a.y;
            if (beyond && reach != 0 && room / reach > 0) f = std::min(f, room / reach);
        };
        // Each call can only lower f, so the tightest side decides.
        side(t.x + t.w, boxRect.x + boxRect.w, t.x + t.w > boxRect.x + boxRect.w);
        side(t.x, boxRect.x, t.x < boxRect.x);
        sideY(t.y + t.h, boxRect.y + boxRect.h, t.y + t.h > boxRect.y + boxRect.h);
        sideY(t.y, boxRect.y, t.y < boxRect.y);
        f = detail::fitTextShare(f);
    }
    // Stored together with the inputs it was computed from, which the check above compares on the
    // next call.
    fit_ = {text, ppu, em, boxRect, m, f};
    return f;
}

void TextLabel::draw(DrawContext& dc) {
    if (text.empty() || !object()) return;
    detail::TextBlock tb = blockOf(*this);
    // The factor depends on the camera's scale, so cameras with different scales make the cache
    // recompute in turn.
    tb.emLocal *= fitFactor(dc.pixelsPerUnit());
    detail::drawTextBlock(dc, transform().localToWorld(), tb, {}, false, color, {0, 0});
}

// The caller passes the pixels per unit, since the measurement and the fit both depend on it. out
// is set only on success.
bool TextLabel::textWorldRect(float ppu, Rect& out) const {
    if (text.empty() || !object()) return false;
    Affine2 m = transform().localToWorld();
    Rect local;
    detail::TextBlock tb = blockOf(*this);
    tb.emLocal *= fitFactor(ppu);
    if (!detail::measureTextBlock(tb, m, ppu, {}, false, local)) return false;
    out = worldRectOf(m, local);
    return true;
}

bool TextLabel::boxWorldRect(Rect& out) const {
    if (!object()) return false;
    // The label's own box comes first, then the named child, then the parent's graphic. Both sides
    // must be positive for the own box to count.
    if (box.x > 0 && box.y > 0) {
        int a = static_cast<int>(anchor);
        // Places the box so that its anchor point is the local origin: a 2 x 1 box with
        // MiddleCenter starts at -1, -0.5, and with UpperLeft at 0, -1.
        float x = a % 3 == 0 ? 0 : a % 3 == 1 ? -box.x * 0.5f : -box.x;
        float y = a / 3 == 0 ? -box.y : a / 3 == 1 ? -box.y * 0.5f : 0;
        out = worldRectOf(transform().localToWorld(), {x, y, box.x, box.y});
        return true;
    }
    // Turns off the fallback to the parent, leaving the label without a box.
    if (boxObject == "none") return false;
    if (!boxObject.empty()) {
        Object* o = object()->findChild(boxObject);
        // A named child that is absent or has no graphic means no box; the parent is not tried
        // instead.
        return o && graphicOf(*o, out);
    }
    Object* p = object()->parent();
    return p && graphicOf(*p, out);
}

// Text size depends on the pixels per unit, which this call does not receive; textWorldRect()
// takes it as an argument.
bool TextLabel::worldBounds(Rect&) const { return false; }

bool TextLabel::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "text") return detail::readString(value, text, error);
    if (key == "font") {
        std::string path;
        // Null and an empty path both leave the label without a font of its own.
        if (value.is_null()) {
            font.reset();
            return true;
        }
        if (!detail::readString(value, path, error)) return false;
        font = path.empty() ? nullptr : Resources::loadFont(path);
        return true;
    }
    if (key == "fontSize") return detail::readInt(value, fontSize, error);
    if (key == "characterSize") return detail::readFloat(value, characterSize, error);
    if (key == "lineSpacing") return detail::readFloat(value, lineSpacing, error);
    if (key == "box") return detail::readVec2(value, box, error);
    if (key == "reserve") {  // room kept for texts up to that many bytes
        int n = 0;
        if (!detail::readInt(value, n, error)) return false;
        if (n < 0 || n > 4096) {
            error = "expected a number of bytes from 0 to 4096";
            return false;
        }
        // Changes only the capacity, so the current text stays as it is.
        text.reserve(static_cast<size_t>(n));
        return true;
    }
    if (key == "boxObject") return detail::readString(value, boxObject, error);
    if (key == "fitToBox") return detail::readBool(value, fitToBox, error);
    if (key == "color") return detail::readColor(value, color, error);
    if (key == "anchor") {
        if (!parseAnchor(value, anchor)) {
            error = "expected an anchor name (e.g. \"MiddleCenter\") or 0-8";
            return false;
        }
        return true;
    }
    if (key == "alignment") {
        if (value.is_string()) {
            auto s = value.get<std::string>();
            if (s == "Left") alignment = Align::Left;
            else if (s == "Center") alignment = Align::Center;
            else if (s == "Right") alignment = Align::Right;
            else {
                error = "expected \"Left\", \"Center\" or \"Right\"";
                return false;
            }
            return true;
        }
        int i = 0;
        // Replaces whatever message readInt() set, so each rejected value reports the same
        // expected names, although 0 to 2 are accepted too.
        if (!detail::readInt(value, i, error) || i < 0 || i > 2) {
            error = "expected \"Left\", \"Center\" or \"Right\"";
            return false;
        }
        alignment = static_cast<Align>(i);
        return true;
    }
    return Renderer::setProperty(key, value, error);
}

void TextLabel::dumpTo(nlohmann::json& out) const {
    Renderer::dumpTo(out);
    out["text"] = text;
    out["color"] = detail::colorJson(color);
}

// A derived label is refused, because resetTo() copies only the fields known here.
bool TextLabel::recyclable() const { return typeid(*this) == typeid(TextLabel); }
void TextLabel::resetTo(const Component& prototype) {
    const auto& p = static_cast<const TextLabel&>(prototype);
    resetRendererTo(p);
    text = p.text;  // into the label's own buffers
    font = p.font;
    fontSize = p.fontSize;
    characterSize = p.characterSize;
    anchor = p.anchor;
    alignment = p.alignment;
    color = p.color;
    lineSpacing = p.lineSpacing;
    box = p.box;
    boxObject = p.boxObject;
    fitToBox = p.fitToBox;
    // Makes the cached factor stale. Empty text returns from fitFactor() before the comparison, so
    // a cleared cached text cannot match and the next fit measures anew.
    fit_.text.clear();
    fit_.ppu = -1;
    fit_.em = 0;
    fit_.box = {};
    fit_.m = {};
    fit_.factor = 1;
}

}  // namespace rt
