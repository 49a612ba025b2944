#pragma once
// World text.
//
// Size rule: fontSize is the font's em height in the object's local units at
// characterSize 1, so the em height in local units is fontSize * characterSize, and on
// screen it is that times the object's world scale. A label at local scale 0.01 under a
// canvas-level object (where one local unit is 100 layout points) with fontSize 14 shows
// 14-point text. One line advances by the font's line height x lineSpacing.
// The text is rasterised with SDL_ttf at its on-screen pixel size (so it stays crisp at any
// window size) and the images are cached by (font, pixel size, text).
#include <memory>
#include <string>

#include "runtime/render/Renderer.h"

namespace rt {

class Font;

class TextLabel : public Renderer {
public:
    enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    enum class Align { Left, Center, Right };

    // Template property "reserve": room the text keeps for that many bytes, so that a label
    // built again from a finished one takes a longer text without allocating.
    std::string text;
    std::shared_ptr<Font> font;  // null: the default font "fonts/DejaVuSans"
    int fontSize = 32;
    float characterSize = 1;
    Anchor anchor = Anchor::MiddleCenter;
    Align alignment = Align::Left;
    Color color{1, 1, 1, 1};
    float lineSpacing = 1;
    // The box the text is set in, for the check that it fits (it draws nothing): `box` [w, h]
    // in local units, placed at the anchor point as the text is (an upper-left anchor puts
    // the box to the right and below); else the graphic of the child named `boxObject`;
    // else the parent's graphic (the button or pill a caption sits on); else none. A
    // `boxObject` of "none" says that the text has no box (a number over a small backdrop).
    Vec2 box{0, 0};
    std::string boxObject;
    // A text that would run out of its box is set smaller, about its anchor point, so that
    // it stays inside (a long name, a big amount, a caption at a small size).
    bool fitToBox = true;

    void draw(DrawContext&) override;
    // The text as drawn at `ppu` pixels per world unit, in world units; false when nothing is drawn.
    bool textWorldRect(float ppu, Rect& out) const;
    // The box above in world units; false when the text has none.
    bool boxWorldRect(Rect& out) const;
    bool worldBounds(Rect&) const override;
    // Keys: text, font (resource path), fontSize, characterSize, anchor (name, e.g.
    // "MiddleCenter", or index 0-8), alignment ("Left"/"Center"/"Right" or 0-2), color,
    // lineSpacing, box [w, h], boxObject, fitToBox, plus Renderer's.
    bool setProperty(std::string_view key, const nlohmann::json& value, std::string& error) override;
    void dumpTo(nlohmann::json& out) const override;  // text, color
    std::string_view typeName() const override { return "TextLabel"; }
    bool recyclable() const override;
    void resetTo(const Component& prototype) override;

    static bool parseAnchor(const nlohmann::json& value, Anchor& out);

private:
    // The factor the em is set at to stay in the box, at `ppu` (1: as it is).
    float fitFactor(float ppu) const;
    struct FitMemo {
        std::string text;
        float ppu = -1, em = 0;
        Rect box;
        Affine2 m;
        float factor = 1;
    };
    mutable FitMemo fit_;  // the last factor worked out, while nothing it depends on moved
};

}  // namespace rt
