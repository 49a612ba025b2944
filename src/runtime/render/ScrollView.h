#pragma once
// A scrolling window onto a content object, and the layout of the content's children.
#include <vector>

#include "runtime/render/Ui.h"

namespace rt {

// Everything under the content object is clipped to the view's worldRect(). Dragging a
// press that began inside the view (on the view or on anything under it, not on a window
// above it) scrolls the content, with inertia after release. At scrollPosition 0 the
// content's top edge meets the view's top edge, at 1 its bottom edge meets the view's bottom
// edge; a content no taller than the view stays at the top. The content object's UiElement
// gives its size (a bare "UiElement" component will do); a LayoutGroup on it sizes it each
// frame. Horizontal scrolling (horizontal = true) works the same way from the left edge.
class ScrollView : public UiElement {
public:
    Object* content = nullptr;  // the child named "Content" when not set
    bool vertical = true, horizontal = false;
    float scrollPosition = 0;   // 0 top .. 1 bottom (vertical)
    float decelerationRate = 0.135f;  // velocity kept per second after release
    float dragThreshold = 8;    // pixels of travel before a press becomes a drag

    ScrollView() {
        raycastTarget = true;
        addKind(kScrollView);
    }
    void scrollToTop();
    // true while (or since the start of) the current press, it has moved far enough to scroll:
    // buttons in the content then ignore the release.
    bool dragHappened() const;

    void onStart() override;
    void onUpdate() override;
    void onPointerDown() override;
    void draw(DrawContext&) override {}
    // Keys: vertical, horizontal, scrollPosition, decelerationRate, dragThreshold, plus
    // UiElement's.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    std::string_view typeName() const override { return "ScrollView"; }

    // The view whose clipping applies to this object (nearest ancestor view whose content
    // holds it), or null.
    static ScrollView* clippingViewOf(const Object& o);
    // Applies scrollPosition to the content's position (called each frame before drawing).
    void applyScroll();
    float contentHeight() const;   // local units of the content

private:
    Object* findContent();
    void beginTrack(Vec2 pixel);
    bool tracking_ = false;
    bool dragged_ = false;
    Vec2 pressPixel_{};
    Vec2 lastPixel_{};
    void ranges(float& rangeY, float& rangeX) const;
    float velocity_ = 0;       // world units per second (vertical)
    float velocityX_ = 0;
    float offsetX_ = 0;        // world units, 0 = left edges meet, negative = scrolled
};

// Lays out the active children of its object from the top left, every frame before drawing,
// and sets the object's UiElement height (the content height) to fit them.
// Vertical: children one under the other (height = their UiElement size, or cellSize.y when
// they have none), left edges at paddingLeft. Grid: cells of cellSize, `columns` per row
// (0 = as many as fit the width), spacing between cells in both directions.
// Children are placed by their own pivot, in the object's local units.
class LayoutGroup : public Component {
public:
    LayoutGroup() { addKind(kLayoutGroup); }
    enum Kind { Vertical, Grid };
    Kind kind = Vertical;
    float spacing = 0;
    Vec2 cellSize{100, 100};
    int columns = 0;
    float paddingTop = 0, paddingLeft = 0;
    bool fitHeight = true;  // set the object's UiElement height to the laid-out height

    void layout();
    void onUpdate() override { layout(); }
    // Keys: kind ("Vertical"/"Grid"), spacing, cellSize [w,h], columns, paddingTop,
    // paddingLeft, fitHeight.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    std::string_view typeName() const override { return "LayoutGroup"; }

private:
    std::vector<Object*> kids_;  // the arranged children, kept between layouts
};

}  // namespace rt
