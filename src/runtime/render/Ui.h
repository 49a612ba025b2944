#pragma once
// UI elements. They live in world space under the canvases (the game scales its canvases
// to the 320 x 569 layout); sizes are in the element's local units.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/render/Renderer.h"
#include "runtime/render/TextLabel.h"

namespace rt {

class Font;
class ScrollView;

class UiElement : public Renderer {
public:
    Vec2 size{100, 100};   // width, height in local units
    Vec2 pivot{0.5f, 0.5f};
    bool raycastTarget = true;

    // The element's rectangle in world units (axis-aligned bounds under rotation).
    Rect worldRect() const;
    // The four corners in world units (lower left, lower right, upper right, upper left).
    void worldCorners(Vec2 out[4]) const;
    bool worldBounds(Rect& r) const override;
    // Keys: size [w,h], pivot [x,y], raycastTarget, plus Renderer's.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    // A bare element draws nothing: a rectangle for layout and presses (scroll contents).
    std::string_view typeName() const override { return "UiElement"; }
    bool recyclable() const override;
    void resetTo(const Component& prototype) override;

protected:
    void resetElementTo(const UiElement& p) {
        resetRendererTo(p);
        size = p.size;
        pivot = p.pivot;
        raycastTarget = p.raycastTarget;
    }
};

class UiImage : public UiElement {
public:
    std::shared_ptr<Sprite> sprite;  // null: a solid rectangle of the colour
    Color color{1, 1, 1, 1};
    bool preserveAspect = false;
    // Set by a UiButton on the same object (normal or pressed colour); multiplies `color`,
    // so a colour the game gives the image survives presses.
    Color buttonTint{1, 1, 1, 1};

    void draw(DrawContext&) override;
    // Keys: sprite, color, preserveAspect, plus UiElement's.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "UiImage"; }
    bool recyclable() const override;
    void resetTo(const Component& prototype) override;
};

// Text in a rectangle. fontSize is the em height in local units (like TextLabel at
// characterSize 1). Lines break at '\n' only; alignment places the block in the rectangle.
class UiText : public UiElement {
public:
    using Align = TextLabel::Anchor;
    std::string text;
    std::shared_ptr<Font> font;  // null: the default font
    int fontSize = 14;
    Color color{1, 1, 1, 1};
    Align alignment = Align::UpperLeft;
    float lineSpacing = 1;
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 1;      // local units
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{1, -1};    // local units
    // A text that would run out of the rectangle is set smaller so that it stays inside.
    bool fitToBox = true;

    UiText() { raycastTarget = false; }
    void draw(DrawContext&) override;
    // The text as drawn at `ppu` pixels per world unit, in world units (its box is the
    // element's rectangle, worldRect()); false when nothing is drawn.
    bool textWorldRect(float ppu, Rect& out) const;

private:
    float fitFactor(float ppu) const;  // the factor the font is set at to stay inside
    struct FitMemo {
        std::string text;
        float ppu = -1, scale = 0;
        int fontSize = 0;
        Vec2 size;
        float factor = 1;
    };
    mutable FitMemo fit_;

public:
    // Keys: text, font, fontSize, color, alignment (anchor name or 0-8), lineSpacing, outline,
    // outlineColor, outlineWidth, shadow, shadowColor, shadowOffset, plus UiElement's.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;
    std::string_view typeName() const override { return "UiText"; }
    bool recyclable() const override;
    void resetTo(const Component& prototype) override;
};

// A clickable UI element: fires its listeners when a press that began on it ends over it,
// unless a scroll view above it was dragged during the press. Tints the UiImage on the same
// object while pressed (through UiImage::buttonTint).
class UiButton : public Component {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};

    // Listeners may be added or removed while one of them runs: a click runs the listeners
    // as they were when it began.
    int addListener(std::function<void()> fn);
    void removeListener(int id);
    void removeAllListeners();
    size_t listenerCount() const { return listeners_.size(); }
    void click();
    bool isPressed() const { return pressed_; }

    void onPointerDown() override;
    void onPointerUp() override;
    void onDisable() override;
    // Keys: interactable, normalColor, pressedColor.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    std::string_view typeName() const override { return "UiButton"; }
    bool recyclable() const override;
    void resetTo(const Component& prototype) override;

private:
    void applyTint(bool pressed);
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
    bool pressed_ = false;
};

}  // namespace rt
