// Where text lands relative to its anchor (world labels) or its rectangle (UI text), and how
// the text components read their template properties.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"

namespace {

using rt::TextLabel;

// Places text in a scene, draws it and judges the result from the frame's pixels: counts of lit
// pixels on the four sides of a world point show where the block landed. The counts describe the
// last drawn frame, so a changed property needs a new draw() before it can be measured.
class TextPlacement : public rtest::RenderFixture {
protected:
    // Lit pixels in each quadrant around a world point: [left-up, right-up, left-down, right-down].
    std::array<int, 4> quadrants(float wx, float wy) const {
        rt::Vec2 c = toPixel(wx, wy);
        std::array<int, 4> q{};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                rtest::Rgb p = pixelAt(x, y);
                // The red channel alone decides, so white text and a pure red outline both count
                // as lit, while the faint pixels of soft glyph edges are left out.
                if (p.r < 128) continue;
                // Pixel rows grow downwards, so y >= c.y is the lower half: a pixel right of the
                // point and above it gives 1 + 0 = 1, one right and below 1 + 2 = 3. Pixels level
                // with the point count as right or down.
                int i = (x >= c.x ? 1 : 0) + (y >= c.y ? 2 : 0);
                ++q[i];
            }
        return q;
    }
};

TEST_F(TextPlacement, LabelAnchorPutsTheBlockBesideThePoint) {
    addCamera();
    rt::Object* o = scene->createObject("Label");
    o->transform().setLocalScale({0.01f, 0.01f, 1});
    auto* t = o->addComponent<TextLabel>();
    t->text = "Wave\nWave";
    t->fontSize = 30;
    // The anchor names the part of the block that sits on the point, so the text fills the
    // opposite side: UpperLeft leaves light only at right-down. A false entry demands not one lit
    // pixel there.
    struct Case {
        TextLabel::Anchor anchor;
        bool leftUp, rightUp, leftDown, rightDown;
    } cases[] = {
        {TextLabel::Anchor::UpperLeft, false, false, false, true},
        {TextLabel::Anchor::UpperRight, false, false, true, false},
        {TextLabel::Anchor::LowerLeft, false, true, false, false},
        {TextLabel::Anchor::LowerRight, true, false, false, false},
        {TextLabel::Anchor::MiddleCenter, true, true, true, true},
    };
    for (auto& c : cases) {
        t->anchor = c.anchor;
        draw();
        auto q = quadrants(0, 0);
        EXPECT_EQ(q[0] > 0, c.leftUp) << int(c.anchor);
        EXPECT_EQ(q[1] > 0, c.rightUp) << int(c.anchor);
        EXPECT_EQ(q[2] > 0, c.leftDown) << int(c.anchor);
        EXPECT_EQ(q[3] > 0, c.rightDown) << int(c.anchor);
    }
    // Size follows fontSize x characterSize x scale: twice the size lights about 4x the pixels.
    t->anchor = TextLabel::Anchor::MiddleCenter;
    draw();
    auto small = quadrants(0, 0);
    t->characterSize = 2;
    draw();
    auto big = quadrants(0, 0);
    // Doubling both width and height gives 2 x 2 = 4 times the area; the bounds leave room for
    // edge pixels crossing the threshold. If the small text lit nothing, the division yields
    // infinity or NaN and the checks fail.
    double ratio = double(big[0] + big[1] + big[2] + big[3]) / (small[0] + small[1] + small[2] + small[3]);
    EXPECT_GT(ratio, 3.0);
    EXPECT_LT(ratio, 5.0);
}

TEST_F(TextPlacement, UiTextAlignsInsideItsRectangleWithOutline) {
    addCamera();
    rt::Object* o = scene->createObject("Text");
    o->transform().setLocalScale({0.01f, 0.01f, 1});
    auto* t = o->addComponent<rt::UiText>();
    t->text = "Go";
    t->fontSize = 20;
    t->size = {200, 100};  // world -1 .. 1 across, -0.5 .. 0.5 up
    t->alignment = rt::UiText::Align::UpperLeft;
    draw();
    auto q = quadrants(0, 0);
    EXPECT_GT(q[0], 0);
    EXPECT_EQ(q[1] + q[2] + q[3], 0);
    EXPECT_EQ(quadrants(-0.6f, 0.3f)[3], 0);  // hugging the upper left corner
    t->alignment = rt::UiText::Align::LowerRight;
    draw();
    // The point lies 0.4 from the right edge and 0.2 from the bottom one, so the whole text must
    // fit in that corner box.
    q = quadrants(0.6f, -0.3f);
    EXPECT_GT(q[3], 0);
    EXPECT_EQ(q[0] + q[1] + q[2], 0);
    // A red outline around white text: red pixels appear, white ones stay.
    t->outline = true;
    t->outlineColor = {1, 0, 0, 1};
    t->outlineWidth = 1.5f;
    draw();
    int red = 0, white = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            rtest::Rgb p = pixelAt(x, y);
            // Pixels blended between outline and fill, with green from 60 to 200, count as neither
            // colour.
            if (p.r > 200 && p.g < 60) ++red;
            if (p.r > 200 && p.g > 200) ++white;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, 20);
}

TEST(RenderProperties, TemplateValuesAndTypeErrors) {
    rt::SpriteRenderer sr;
    TextLabel tl;
    rt::UiText ut;
    std::string err;
    using J = nlohmann::json;
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_TRUE(sr.setProperty("color", J::array({0.5, 1, 0}), err));
    EXPECT_EQ(sr.color, (rt::Color{0.5f, 1, 0, 1}));
    EXPECT_TRUE(sr.setProperty("sortingLayer", "UI", err));
    EXPECT_TRUE(sr.setProperty("sortingOrder", 3, err));
    EXPECT_TRUE(sr.setProperty("flipX", true, err));
    EXPECT_TRUE(sr.setProperty("sprite", nullptr, err));
    EXPECT_TRUE(tl.setProperty("anchor", "LowerCenter", err));
    EXPECT_EQ(tl.anchor, TextLabel::Anchor::LowerCenter);
    // An anchor is also accepted as a number: 2 selects UpperRight, while 9 is refused in the
    // table below.
    EXPECT_TRUE(tl.setProperty("anchor", 2, err));
    EXPECT_EQ(tl.anchor, TextLabel::Anchor::UpperRight);
    EXPECT_TRUE(ut.setProperty("alignment", "MiddleCenter", err));
    EXPECT_TRUE(ut.setProperty("size", J::array({55, 32}), err));
    EXPECT_EQ(ut.size, (rt::Vec2{55, 32}));
    EXPECT_EQ(sr.sortingLayer, "UI");
    EXPECT_EQ(sr.sortingOrder, 3);

    // Each entry pairs a known key with a value of the wrong type, length or range, which must
    // give false and a message.
    struct Bad {
        rt::Component* c;
        const char* key;
        J value;
    } bad[] = {
        {&sr, "color", "red"},
        {&sr, "color", J::array({1, "x", 0})},
        {&sr, "sortingOrder", 1.5},
        {&sr, "flipY", "yes"},
        {&sr, "sprite", 7},
        {&tl, "anchor", "Nowhere"},
        {&tl, "anchor", 9},
        {&tl, "fontSize", "big"},
        {&ut, "size", J::array({1})},
        {&ut, "shadowOffset", J::array({1, nullptr})},
    };
    for (auto& b : bad) {
        // Emptied each time, or a message left by the previous entry would satisfy the check for
        // this one.
        err.clear();
        EXPECT_FALSE(b.c->setProperty(b.key, b.value, err)) << b.key << " " << b.value;
        EXPECT_FALSE(err.empty()) << b.key;
    }
    // Unknown keys: false without a type error.
    err.clear();
    // The value would suit "color", so only the key is at fault; the empty message is what tells
    // this false from that of a bad value.
    EXPECT_FALSE(sr.setProperty("colour", J::array({1, 1, 1, 1}), err));
    EXPECT_TRUE(err.empty());
}

}  // namespace
