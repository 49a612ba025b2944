// Pointer routing: the press goes to the front-most thing under the pointer, the release to
// whatever took the press, and nothing to objects that went away in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Sprite.h"

namespace {

using rt::Input;
using rt::Object;
using rt::Vec2;

// Shared by all probes in the order the callbacks ran, so a test can compare the whole vector and
// catch extra, missing or swapped calls at once. Tests that run several rounds clear it between
// them.
std::vector<std::string> g_seen;

// Stays silent about updates unless logUpdates is set, because the exact comparisons of g_seen
// would otherwise fill up with one entry per frame.
struct Probe : rt::Component {
    void onPointerDown() override { g_seen.push_back("down:" + name()); }
    void onPointerUp() override { g_seen.push_back("up:" + name()); }
    void onUpdate() override {
        if (logUpdates) g_seen.push_back("update:" + name());
    }
    bool logUpdates = false;
};

// The scene is new for each test, but Input, Clock, Screen and Layers are reached through static
// calls, so SetUp puts them into a known state.
class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen.clear();
        rt::Log::setEcho(false);
        rt::Clock::reset();
        rt::Screen::setSize(540, 960);
        // Later names lie further in front: the tests expect UI to beat World whatever the order
        // within the layer.
        rt::Layers::setSortingLayers({"Default", "World", "UI"});
        Input::reset();
        scene.makeCurrent();
        scene.createObject("Main Camera")->addComponent<rt::Camera>();
    }
    void TearDown() override {
        Input::reset();
        rt::Layers::setSortingLayers({});
    }
    // Tests name places in world units while Input takes screen positions. This needs the main
    // camera that SetUp creates.
    Vec2 px(float x, float y) { return rt::Camera::main()->worldToScreen({x, y, 0}); }
    // A world box of 0.4 x 0.4 at (x, y, z), drawn at the given sorting layer and order.
    Object* box(const std::string& name, float x, float y, float z = 0, const char* layer = "Default", int order = 0) {
        Object* o = scene.createObject(name);
        o->transform().setLocalPosition({x, y, z});
        auto* r = o->addComponent<rt::SpriteRenderer>();
        r->sortingLayer = layer;
        r->sortingOrder = order;
        // The renderer has no sprite to take a size from, so it is set by hand. The box reaches
        // 0.2 to each side of its position.
        o->addComponent<rt::BoxCollider2D>()->size = {0.4f, 0.4f};
        o->addComponent<Probe>();
        return o;
    }
    // No collider here: the image itself takes the press.
    Object* ui(const std::string& name, float x, float y, Object* parent = nullptr) {
        Object* o = scene.createObject(name, parent);
        o->transform().setLocalPosition({x, y, 0});
        o->addComponent<rt::UiImage>()->size = {0.4f, 0.4f};
        o->addComponent<Probe>();
        return o;
    }
    // Dispatch runs before the scene's step, which is what puts pointer callbacks ahead of
    // onUpdate in the same frame.
    void frame() {
        Input::beginFrame();
        Input::dispatch();
        scene.step();
        scene.runEndOfFrame();
        rt::Clock::advance(1.0 / 60);
    }
    // Press and release fall in two separate frames, so code under test must remember the pressed
    // object across a frame boundary.
    void tap(Vec2 at, Vec2 releaseAt) {
        Input::pressAt(at);
        frame();
        Input::releaseAt(releaseAt);
        frame();
    }
    rt::Scene scene;
};

TEST_F(Routing, PressGoesToTheFrontMost) {
    struct Case {
        const char* label;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        const char* winner;
    };
    // Each of the first three rows sets a lesser rule against the winner or leaves it even: order
    // 3 at z 0 must beat order 2 at z -5, although the latter is nearer.
    const Case cases[] = {
        {"higher sorting layer", "UI", 0, 0, "World", 9, 0, "A"},
        {"higher order in layer", "World", 3, 0, "World", 2, -5, "A"},
        {"nearer z", "World", 1, 5, "World", 1, -1, "B"},
        {"later made at a tie", "World", 1, 0, "World", 1, 0, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_seen.clear();
        // A spans x -0.1 to 0.3 and B spans -0.3 to 0.1, so both cover the pointer at 0 and only
        // the sorting decides.
        Object* a = box("A", 0.1f, 0, c.zA, c.layerA, c.orderA);
        Object* b = box("B", -0.1f, 0, c.zB, c.layerB, c.orderB);
        Object* aside = box("Aside", 1, 1);  // not under the pointer
        tap(px(0, 0), px(0, 0));
        std::string w = c.winner;
        EXPECT_EQ(g_seen, (std::vector<std::string>{"down:" + w, "up:" + w}));
        // Removed at once, or these boxes would compete with those of the next case.
        for (Object* o : {a, b, aside}) scene.destroyImmediate(o);
    }
}

TEST_F(Routing, UiElementsComeBeforeWorldColliders) {
    // Front layer, high order and near z all favour this box among world objects, and the button
    // must still win.
    box("World", 0, 0, -9, "UI", 100);
    ui("Button", 0.1f, 0.1f);
    tap(px(0, 0), px(0, 0));
    EXPECT_EQ(g_seen, (std::vector<std::string>{"down:Button", "up:Button"}));
    g_seen.clear();
    // The button starts at -0.1 and the box at -0.2, so -0.15 hits the box alone.
    tap(px(-0.15f, -0.15f), px(-0.15f, -0.15f));  // outside the button, inside the box
    EXPECT_EQ(g_seen, (std::vector<std::string>{"down:World", "up:World"}));
}

TEST_F(Routing, ReleaseOffTheObjectStillReachesIt) {
    box("A", 0, 0);
    Input::pressAt(px(0, 0));
    frame();
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    Input::moveTo(px(1, 1));
    Input::releaseAt(px(1, 1));
    frame();
    EXPECT_EQ(g_seen, (std::vector<std::string>{"down:A", "up:A"}));
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    // A frame without input: the released flag must last for one frame only.
    frame();
    EXPECT_FALSE(Input::pointerReleasedThisFrame());
    EXPECT_FALSE(Input::pointerDown());
}

TEST_F(Routing, AnObjectGoneBetweenPressAndReleaseGetsNothing) {
    for (int way = 0; way < 5; ++way) {
        SCOPED_TRACE(way);
        g_seen.clear();
        Object* parent = scene.createObject("P");
        Object* a = box("A", 0, 0);
        // Hanging A under P lets ways 1 and 4 hide it through its parent, without a call on A
        // itself.
        a->transform().setParent(&parent->transform());
        Input::pressAt(px(0, 0));
        frame();
        if (way == 0) a->setActive(false);
        if (way == 1) parent->setActive(false);
        // No frame runs between this and the release, so the release must already pass over an
        // object that is merely due to go.
        if (way == 2) scene.destroy(a);
        if (way == 3) scene.destroyImmediate(a);
        // A is active again when the release arrives, so checking its state only at that moment
        // would wrongly deliver the up call.
        if (way == 4) {  // hidden and shown again before the release
            parent->setActive(false);
            parent->setActive(true);
        }
        Input::releaseAt(px(0, 0));
        frame();
        EXPECT_EQ(g_seen, (std::vector<std::string>{"down:A"}));
        EXPECT_TRUE(Input::pointerReleasedThisFrame());  // the pointer itself did go up
        scene.destroyImmediate(parent);
    }
}

TEST_F(Routing, InactiveAndClippedThingsTakeNoPress) {
    Object* off = box("Off", 0, 0);
    off->setActive(false);
    Object* view = scene.createObject("View");
    view->addComponent<rt::ScrollView>()->size = {1, 1};
    Object* content = scene.createObject("Content", view);
    view->getComponent<rt::ScrollView>()->content = content;
    // Otherwise the view, which covers the origin too, could take the first tap and hide whether
    // Off does.
    view->getComponent<rt::ScrollView>()->raycastTarget = false;
    ui("Row", 0, 2, content);  // below the view: clipped away
    tap(px(0, 0), px(0, 0));
    // Aimed at the row's own place, so only the clipping can keep the press from it.
    tap(px(0, 2), px(0, 2));
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(Routing, PressCallbacksComeBeforeFrameSteps) {
    Object* a = box("A", 0, 0);
    a->getComponent<Probe>()->logUpdates = true;
    // Gets the object's first frame out of the way, so that only the frame under test is compared.
    frame();
    g_seen.clear();
    Input::pressAt(px(0, 0));
    // Both events land in one frame: neither may be lost, and the down must still come first.
    Input::releaseAt(px(0, 0));
    frame();
    EXPECT_EQ(g_seen, (std::vector<std::string>{"down:A", "up:A", "update:A"}));
}

TEST_F(Routing, ColliderTakesItsSizeFromTheGraphicAndFollowsTheTransform) {
    Object* s = scene.createObject("S");
    // 60 x 20 pixels at 100 per unit give a box of 0.6 x 0.2, whose centre lies 0.3 right of the
    // pivot. The sprite is set before the collider is added, so there is a graphic to measure.
    s->addComponent<rt::SpriteRenderer>()->sprite = rt::Sprite::create(nullptr, {0, 0, 60, 20}, {0, 0}, 100, "s");
    auto* sc = s->addComponent<rt::BoxCollider2D>();
    EXPECT_TRUE(sc->sized);
    EXPECT_NEAR(sc->size.x, 0.6f, 1e-6);
    EXPECT_NEAR(sc->offset.x, 0.3f, 1e-6);  // pivot at the lower left: the box lies up and right
    EXPECT_TRUE(sc->containsWorld({0.5f, 0.1f}));
    EXPECT_FALSE(sc->containsWorld({-0.1f, 0.1f}));
    // A quarter turn takes local (x, y) to (-y, x), so the box now covers x -0.2 to 0 and y 0 to
    // 0.6. The point (-0.1, 0.5) maps back to local (0.5, 0.1), which is inside.
    s->transform().setLocalRotation(90);  // now it extends upwards
    EXPECT_TRUE(sc->containsWorld({-0.1f, 0.5f}));
    EXPECT_FALSE(sc->containsWorld({0.5f, 0.1f}));
    // A zero scale has no inverse to map a world point back with, so even the pivot itself must be
    // refused.
    s->transform().setLocalScale({0, 1, 1});
    EXPECT_FALSE(sc->containsWorld({0, 0}));  // a zero scale takes no press

    Object* u = scene.createObject("U");
    auto* img = u->addComponent<rt::UiImage>();
    // An image's size carries over unchanged, with no pixels-per-unit division as for the sprite.
    img->size = {40, 20};
    auto* uc = u->addComponent<rt::BoxCollider2D>();
    EXPECT_EQ(uc->size, (Vec2{40, 20}));

    // Without a graphic there is nothing to measure, and sized stays false to tell so.
    Object* plain = scene.createObject("Plain");
    EXPECT_FALSE(plain->addComponent<rt::BoxCollider2D>()->sized);
}

}  // namespace
