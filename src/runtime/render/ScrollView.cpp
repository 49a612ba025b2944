/*
 * Turns pointer movement into a scroll offset and writes it to the content's world position, and
 * arranges the children of layout objects. Each update of a view starts or ends the tracking of a
 * press, then either follows the pointer or lets the last velocity die away, and finishes in
 * applyScroll(), which does the positioning. A layout group measures its children first and places
 * them second. The two meet in the content's UiElement size: the group writes its height, and
 * ranges() derives the scrollable travel from it.
 */
#include "runtime/render/ScrollView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "runtime/core/Clock.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/detail/Props.h"

namespace rt {

namespace {
float worldScaleY(const Object& o) { return std::abs(o.transform().lossyScale().y); }
float worldScaleX(const Object& o) { return std::abs(o.transform().lossyScale().x); }
float pixelsPerUnit() {
    // The orthographic size is half the visible height, so 960 pixels at size 5 give 96 pixels per
    // unit. The result is 0 without a usable camera, and onUpdate() then leaves the content where
    // it is during a drag.
    Camera* cam = Camera::main();
    if (!cam || !(cam->orthographicSize > 0)) return 0;
    return static_cast<float>(cam->pixelHeight()) / (2 * cam->orthographicSize);
}
}  // namespace

Object* ScrollView::findContent() {
    // A content object that is no longer alive is dropped before use, and the search by name then
    // runs again, direct children before deeper ones.
    if (content && !content->isAlive()) content = nullptr;
    if (!content && object()) {
        content = object()->findChild("Content");
        if (!content) content = object()->findDescendant("Content");
    }
    return content;
}

void ScrollView::onStart() { findContent(); }

float ScrollView::contentHeight() const {
    if (!content) return 0;
    if (auto* e = content->getComponent<UiElement>()) return e->size.y;
    return 0;
}

void ScrollView::scrollToTop() {
    // Both velocities are cleared too, otherwise the next update would glide away from the top
    // again. The horizontal offset also returns to its start.
    scrollPosition = 0;
    velocity_ = 0;
    velocityX_ = 0;
    offsetX_ = 0;
    applyScroll();
}

bool ScrollView::dragHappened() const {
    // dragged_ outlives the release and is cleared only by the next beginTrack(), so a button
    // handling the release still learns of the drag. The distance check below covers movement that
    // onUpdate() has not processed yet.
    if (dragged_) return true;
    if (!tracking_) return false;
    Vec2 d = Input::pointerPixel() - pressPixel_;
    return std::hypot(d.x, d.y) > dragThreshold;
}

void ScrollView::beginTrack(Vec2 pixel) {
    tracking_ = true;
    dragged_ = false;
    pressPixel_ = pixel;
    lastPixel_ = pixel;
    velocity_ = 0;
    velocityX_ = 0;
}

void ScrollView::onPointerDown() {
    // The press may be noticed here or in onUpdate() first. Whichever comes second finds tracking_
    // set and does not restart the press.
    if (!tracking_) beginTrack(Input::pointerPixel());
}

// Travel of the content beyond the view, in world units (0 when it fits).
void ScrollView::ranges(float& rangeY, float& rangeX) const {
    // Zeroed first, so callers get no travel when content or its UiElement is absent.
    rangeY = rangeX = 0;
    if (!content || !object()) return;
    Rect view = worldRect();
    if (auto* e = content->getComponent<UiElement>()) {
        // Sizes are local and the view is in world units, hence the scale: a height of 800 at
        // scale 0.01 is 8 units, which leaves 3 units of travel in a view 5 high.
        rangeY = std::max(0.f, e->size.y * worldScaleY(*content) - view.h);
        rangeX = std::max(0.f, e->size.x * worldScaleX(*content) - view.w);
    }
}

void ScrollView::onUpdate() {
    findContent();
    float dt = Clock::deltaTime();
    if (tracking_ && !Input::pointerDown()) tracking_ = false;
    // A press already released within the same frame does not start tracking.
    if (!tracking_ && Input::pointerPressedThisFrame() && Input::pointerDown()) {
        // A press that went to the view or to something in it (not to a window above it).
        bool ours = false;
        for (Object* o = Input::pressedObject(); o && !ours; o = o->parent()) ours = o == object();
        Camera* cam = Camera::main();
        if (ours && cam) {
            Vec3 w = cam->screenToWorld(Input::pointerPixel());
            // Objects under the view can reach past its rectangle, so the position is tested as
            // well as the parent chain.
            if (worldRect().contains({w.x, w.y})) beginTrack(Input::pointerPixel());
        }
    }
    float ppu = pixelsPerUnit();
    float rangeY = 0, rangeX = 0;
    ranges(rangeY, rangeX);
    if (tracking_) {
        Vec2 p = Input::pointerPixel();
        Vec2 total = p - pressPixel_;
        // Once set, this holds for the rest of the press, even if the pointer returns to where it
        // began.
        if (!dragged_ && std::hypot(total.x, total.y) > dragThreshold) dragged_ = true;
        Vec2 d = p - lastPixel_;
        // Updated before the threshold is passed as well, so the content does not jump by the
        // distance travelled so far when the drag begins.
        lastPixel_ = p;
        if (dragged_ && ppu > 0) {
            if (vertical && rangeY > 0) {
                float dy = -d.y / ppu;  // finger up (pixels decrease) moves the content up
                // With 96 pixels per unit, a range of 4 and position 0.5, moving up 48 pixels
                // gives dy = 0.5, offset 2.5 and position 0.625.
                float offset = std::clamp(scrollPosition * rangeY + dy, 0.f, rangeY);
                scrollPosition = offset / rangeY;
                // Only the latest frame counts, so a pointer held still before release leaves no
                // glide.
                if (dt > 0) velocity_ = dy / dt;
            }
            if (horizontal && rangeX > 0) {
                float dx = d.x / ppu;
                offsetX_ = std::clamp(offsetX_ + dx, -rangeX, 0.f);
                if (dt > 0) velocityX_ = dx / dt;
            }
        }
    } else if (dt > 0) {
        // Inertia after release.
        float keep = std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
        // keep is the rate raised to dt, which makes the slowdown independent of frame rate: 0.135
        // per second is about 0.967 per frame at 60 frames a second. Speeds up to 0.001 units per
        // second count as stopped.
        if (vertical && rangeY > 0 && std::abs(velocity_) > 1e-3f) {
            float offset = scrollPosition * rangeY + velocity_ * dt;
            // Reaching either end stops the glide, and the clamp below keeps the position within 0
            // to 1.
            if (offset <= 0 || offset >= rangeY) velocity_ = 0;
            scrollPosition = std::clamp(offset, 0.f, rangeY) / rangeY;
            velocity_ *= keep;
        } else {
            velocity_ = 0;
        }
        if (horizontal && rangeX > 0 && std::abs(velocityX_) > 1e-3f) {
            float o = offsetX_ + velocityX_ * dt;
            // The horizontal offset runs from 0 down to -rangeX, so the end tests are mirrored.
            if (o >= 0 || o <= -rangeX) velocityX_ = 0;
            offsetX_ = std::clamp(o, -rangeX, 0.f);
            velocityX_ *= keep;
        } else {
            velocityX_ = 0;
        }
    }
    // Runs even when nothing moved, so the content follows changes in its own size or in the
    // view's rectangle.
    applyScroll();
}

void ScrollView::applyScroll() {
    if (!findContent() || !object()) return;
    // NaN would pass through the clamp unchanged and end up in the content's position, so it is
    // replaced first.
    if (!std::isfinite(scrollPosition)) scrollPosition = 0;
    scrollPosition = std::clamp(scrollPosition, 0.f, 1.f);
    float rangeY = 0, rangeX = 0;
    ranges(rangeY, rangeX);
    Rect view = worldRect();
    auto* e = content->getComponent<UiElement>();
    float sy = worldScaleY(*content), sx = worldScaleX(*content);
    float h = e ? e->size.y : 0, w = e ? e->size.x : 0;
    // Without a UiElement the size is 0 and the content's origin itself is put at the top left.
    float pivY = e ? e->pivot.y : 1.f, pivX = e ? e->pivot.x : 0.f;
    Vec3 pos = content->transform().position();
    if (vertical) {
        // At 0 the content's top edge meets the view's top edge.
        float top = view.y + view.h + scrollPosition * rangeY;
        // Steps from the top edge down to the pivot. For a view from 0 to 5, content 8 high with
        // pivot 0.5 and position 1, top is 5 + 3 = 8 and y is 4, so the content's bottom lands at
        // 0. An axis that does not scroll keeps its position.
        pos.y = top - (1 - pivY) * h * sy;
    }
    if (horizontal) {
        float left = view.x + offsetX_;
        pos.x = left + pivX * w * sx;
    }
    content->transform().setPosition(pos);
}

ScrollView* ScrollView::clippingViewOf(const Object& o) {
    // Covers content that is a direct child of its view. Only parents are asked for a view, so a
    // view is not clipped by itself.
    for (const Object* p = &o; p; p = p->parent()) {
        const Object* parent = p->parent();
        if (!parent) break;
        if (auto* sv = parent->getComponent<ScrollView>())
            if (sv->content == p) return sv;
    }
    // The content may sit deeper under the view (e.g. under a viewport object).
    for (const Object* p = o.parent(); p; p = p->parent())
        if (auto* sv = p->getComponent<ScrollView>()) {
            // The walk from the object stops at the view, so it matches only when the content lies
            // between the two or is the object itself.
            for (const Object* q = &o; q && q != p; q = q->parent())
                if (q == sv->content) return sv;
        }
    return nullptr;
}

bool ScrollView::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "vertical") return detail::readBool(value, vertical, error);
    if (key == "horizontal") return detail::readBool(value, horizontal, error);
    // Stored as given; applyScroll() brings it into 0 to 1, as onUpdate() does with
    // decelerationRate when using it.
    if (key == "scrollPosition") return detail::readFloat(value, scrollPosition, error);
    if (key == "decelerationRate") return detail::readFloat(value, decelerationRate, error);
    if (key == "dragThreshold") return detail::readFloat(value, dragThreshold, error);
    return UiElement::setProperty(key, value, error);
}

// ---------------------------------------------------------------------------------------
// LayoutGroup

void LayoutGroup::layout() {
    // The total height has to be known before any child is placed, because the top edge is derived
    // from it.
    if (!object()) return;
    auto* box = object()->getComponent<UiElement>();
    float width = box ? box->size.x : 0;
    std::vector<Object*>& kids = kids_;
    kids.clear();
    // Inactive children and those being destroyed take up no room, so the others close the gap.
    for (Object* c : object()->children())
        if (c->activeSelf() && !c->isBeingDestroyed()) kids.push_back(c);
    // Both the measuring and the placing pass use this, so they agree. A child's own scale counts
    // by magnitude; a grid ignores child sizes.
    auto sizeOf = [&](Object* c) {
        if (kind == Grid) return cellSize;
        if (auto* e = c->getComponent<UiElement>()) {
            Vec3 s = c->transform().localScale();
            return Vec2{e->size.x * std::abs(s.x), e->size.y * std::abs(s.y)};
        }
        return cellSize;
    };
    auto pivotOf = [&](Object* c) {
        if (auto* e = c->getComponent<UiElement>()) return e->pivot;
        return Vec2{0.5f, 0.5f};
    };
    int cols = 1;
    if (kind == Grid) {
        // One spacing is added to the width because the last column has none after it: width 340,
        // padding 10, spacing 10 and cells of 100 give 340 / 110, so 3 columns. A step of zero or
        // less is not divided by and leaves one column.
        if (columns > 0) cols = columns;
        else if (cellSize.x + spacing > 0)
            cols = std::max(1, static_cast<int>(std::floor((width - paddingLeft + spacing) / (cellSize.x + spacing))));
    }
    // Total height first: the top edge depends on it when the pivot is not at the top.
    float total = paddingTop;
    if (kind == Vertical) {
        for (size_t i = 0; i < kids.size(); ++i) total += sizeOf(kids[i]).y + (i ? spacing : 0);
    } else if (!kids.empty()) {
        // Rounds up: 7 children in 3 columns make 3 rows. An empty grid skips this, as zero rows
        // would subtract one spacing.
        int rows = static_cast<int>((kids.size() + cols - 1) / cols);
        total += rows * cellSize.y + (rows - 1) * spacing;
    }
    // Must come before height is read, so that the children are placed against the new height.
    if (box && fitHeight) box->size.y = total;
    float height = box ? box->size.y : total;
    // Child positions are relative to the pivot: with a height of 320 and pivot.y 0.5 the top is
    // at 160. Without a box the origin is the top left corner.
    float left = box ? -box->pivot.x * width : 0;
    float top = box ? (1 - box->pivot.y) * height : 0;
    float cursor = top - paddingTop;
    for (size_t i = 0; i < kids.size(); ++i) {
        Object* c = kids[i];
        Vec2 sz = sizeOf(c), pv = pivotOf(c);
        Vec3 p = c->transform().localPosition();
        if (kind == Vertical) {
            p.x = left + paddingLeft + pv.x * sz.x;
            // From a cursor of 160, a child 40 high with pivot 0.5 goes to 140, and with spacing
            // 10 the cursor moves to 110.
            p.y = cursor - (1 - pv.y) * sz.y;
            cursor -= sz.y + spacing;
        } else {
            // Fills row by row: with 3 columns, index 4 lands in column 1, row 1.
            int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            p.x = left + paddingLeft + col * (cellSize.x + spacing) + pv.x * cellSize.x;
            p.y = top - paddingTop - row * (cellSize.y + spacing) - (1 - pv.y) * cellSize.y;
        }
        c->transform().setLocalPosition(p);
    }
}

bool LayoutGroup::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "kind") {
        std::string k;
        if (!detail::readString(value, k, error)) return false;
        if (k == "Vertical") kind = Vertical;
        else if (k == "Grid") kind = Grid;
        else {
            // An unknown name leaves the current kind in place.
            error = "expected \"Vertical\" or \"Grid\"";
            return false;
        }
        return true;
    }
    if (key == "spacing") return detail::readFloat(value, spacing, error);
    if (key == "cellSize") return detail::readVec2(value, cellSize, error);
    if (key == "columns") return detail::readInt(value, columns, error);
    if (key == "paddingTop") return detail::readFloat(value, paddingTop, error);
    if (key == "paddingLeft") return detail::readFloat(value, paddingLeft, error);
    if (key == "fitHeight") return detail::readBool(value, fitHeight, error);
    return Component::setProperty(key, value, error);
}

}  // namespace rt
