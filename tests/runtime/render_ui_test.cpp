// Layout groups, scroll views and buttons: positions, scrolling by drag, and clicks that
// follow the press (including listeners replaced during their own click).
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/Ui.h"

namespace {

using rt::Object;
using rt::Vec2;

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setEcho(false);
        scene.makeCurrent();
        content = scene.createObject("Content");
        box = content->addComponent<rt::UiElement>();
        box->size = {200, 0};
        box->pivot = {0.5f, 1};  // top centre
        group = content->addComponent<rt::LayoutGroup>();
    }
    Object* child(const char* name, Vec2 size, Vec2 pivot, bool withElement = true) {
        Object* o = scene.createObject(name, content);
        if (withElement) {
            auto* e = o->addComponent<rt::UiElement>();
            e->size = size;
            e->pivot = pivot;
        }
        return o;
    }
    static Vec2 at(Object* o) { return {o->transform().localPosition().x, o->transform().localPosition().y}; }
    rt::Scene scene;
    Object* content = nullptr;
    rt::UiElement* box = nullptr;
    rt::LayoutGroup* group = nullptr;
};

TEST_F(Layout, VerticalStacksActiveChildrenFromTheTopLeft) {
    group->kind = rt::LayoutGroup::Vertical;
    group->spacing = 4;
    group->paddingTop = 5;
    group->paddingLeft = 10;
    group->cellSize = {80, 30};
    Object* a = child("A", {50, 20}, {0.5f, 0.5f});
    Object* b = child("B", {30, 10}, {0, 1});
    Object* off = child("Off", {30, 1000}, {0.5f, 0.5f});
    off->setActive(false);
    Object* d = child("D", {}, {}, false);  // no element: the cell height
    a->transform().setLocalPosition({0, 0, -2});
    group->layout();
    // Content left edge is -100 (width 200, pivot 0.5); top edge 0 (pivot at the top).
    EXPECT_EQ(at(a), (Vec2{-100 + 10 + 25, -5 - 10}));
    EXPECT_EQ(a->transform().localPosition().z, -2);  // z is kept
    EXPECT_EQ(at(b), (Vec2{-100 + 10, -5 - 20 - 4}));
    EXPECT_EQ(at(d), (Vec2{-100 + 10 + 40, -5 - 20 - 4 - 10 - 4 - 15}));
    EXPECT_FLOAT_EQ(box->size.y, 5 + 20 + 4 + 10 + 4 + 30);
    // Turning a child off closes the gap on the next layout.
    b->setActive(false);
    group->layout();
    EXPECT_EQ(at(d), (Vec2{-100 + 10 + 40, -5 - 20 - 4 - 15}));
}

TEST_F(Layout, GridFillsRowsOfFittingColumns) {
    group->kind = rt::LayoutGroup::Grid;
    group->cellSize = {60, 40};
    group->spacing = 10;
    std::vector<Object*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(child("C", {60, 40}, {0.5f, 0.5f}));
    group->layout();
    // (200 + 10) / 70 = 3 columns.
    EXPECT_EQ(at(kids[0]), (Vec2{-70, -20}));
    EXPECT_EQ(at(kids[2]), (Vec2{70, -20}));
    EXPECT_EQ(at(kids[4]), (Vec2{0, -70}));
    EXPECT_FLOAT_EQ(box->size.y, 90);
    group->columns = 2;
    group->layout();
    EXPECT_EQ(at(kids[2]), (Vec2{-70, -70}));
    EXPECT_EQ(at(kids[4]), (Vec2{-70, -120}));
    EXPECT_FLOAT_EQ(box->size.y, 140);
    // A width too small for one cell still gives one column; no children: no height.
    box->size.x = 10;
    group->columns = 0;
    group->layout();
    EXPECT_EQ(at(kids[1]), (Vec2{-5 + 30, -70}));
    for (auto* k : kids) k->setActive(false);
    group->layout();
    EXPECT_FLOAT_EQ(box->size.y, 0);
}

// A scroll view of three 40-high rows (content 120) in a 60-high view, with buttons.
class ScrollAndButtons : public rtest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        addCamera();
        Object* canvas = scene->createObject("Canvas");
        canvas->transform().setLocalScale({0.01f, 0.01f, 1});
        Object* v = scene->createObject("View", canvas);
        view = v->addComponent<rt::ScrollView>();
        view->size = {100, 60};
        Object* c = scene->createObject("Content", v);
        auto* e = c->addComponent<rt::UiElement>();
        e->size = {100, 0};
        e->pivot = {0.5f, 1};
        c->addComponent<rt::LayoutGroup>();
        for (int i = 0; i < 3; ++i) {
            Object* row = scene->createObject("Row" + std::to_string(i), c);
            auto* img = row->addComponent<rt::UiImage>();
            img->size = {100, 40};
            rows.push_back(row->addComponent<rt::UiButton>());
            rows.back()->addListener([this, i] { clicks.push_back(i); });
        }
        frame();  // starts, layout
    }
    Vec2 pixelOf(float wx, float wy) { return toPixel(wx, wy); }
    rt::ScrollView* view = nullptr;
    std::vector<rt::UiButton*> rows;
    std::vector<int> clicks;
};

TEST_F(ScrollAndButtons, ContentStartsAtTheTopAndScrollsToTheBottom) {
    Object* content = view->content;
    ASSERT_NE(content, nullptr);
    // View: world y -0.3 .. 0.3; content 1.2 high; its top at the view's top.
    EXPECT_NEAR(content->transform().position().y, 0.3f, 1e-5);
    EXPECT_NEAR(content->findChild("Row0")->transform().position().y, 0.1f, 1e-5);
    view->scrollPosition = 1;
    view->applyScroll();
    EXPECT_NEAR(content->transform().position().y, 0.3f + 0.6f, 1e-5);  // bottom edges meet
    view->scrollPosition = 7;  // out of range: clamped
    view->applyScroll();
    EXPECT_FLOAT_EQ(view->scrollPosition, 1);
    view->scrollToTop();
    EXPECT_NEAR(content->transform().position().y, 0.3f, 1e-5);
}

TEST_F(ScrollAndButtons, TapClicksAndReleaseElsewhereDoesNot) {
    Vec2 row0 = pixelOf(0, 0.1f), away = pixelOf(1, 1.2f);
    rt::Input::pressAt(row0);
    frame();
    EXPECT_TRUE(rows[0]->isPressed());
    rt::Input::releaseAt(row0);
    frame();
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    rt::Input::pressAt(row0);
    frame();
    rt::Input::releaseAt(away);
    frame();
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    // Press and release within one frame (a script tap).
    rt::Input::pressAt(row0);
    rt::Input::releaseAt(row0);
    frame();
    EXPECT_EQ(clicks, (std::vector<int>{0, 0}));
    // A disabled button ignores it.
    rows[0]->interactable = false;
    rt::Input::pressAt(row0);
    rt::Input::releaseAt(row0);
    frame();
    EXPECT_EQ(clicks, (std::vector<int>{0, 0}));
}

TEST_F(ScrollAndButtons, DragScrollsAndSwallowsTheClick) {
    Vec2 p = pixelOf(0, -0.2f);  // row 0's lower part
    rt::Input::pressAt(p);
    frame();
    for (int i = 1; i <= 3; ++i) {
        rt::Input::moveTo({p.x, p.y - 10.f * i});  // finger moves up
        frame();
    }
    // The content followed the finger: 30 pixels of a 0.6-unit travel.
    float ppu = H / (2 * S);
    EXPECT_NEAR(view->scrollPosition, (30 / ppu) / 0.6f, 0.005f);
    rt::Input::releaseAt({p.x, p.y - 30});
    frame();
    EXPECT_TRUE(clicks.empty());
    // A flick of 10 pixels a frame carries on to the end of the travel and stops there.
    float after = view->scrollPosition;
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_GT(view->scrollPosition, after);
    EXPECT_FLOAT_EQ(view->scrollPosition, 1.f);
    // The next plain tap clicks the row now under the pointer (row 2: world y 0.1 .. -0.3).
    Vec2 here = toPixel(0, 0);
    rt::Input::pressAt(here);
    frame();
    rt::Input::releaseAt(here);
    frame();
    EXPECT_EQ(clicks, (std::vector<int>{2}));
}

TEST_F(ScrollAndButtons, DragOnAWindowAboveTheViewDoesNotScroll) {
    Object* popup = scene->createObject("Popup");
    popup->transform().setLocalScale({0.01f, 0.01f, 1});
    auto* img = popup->addComponent<rt::UiImage>();
    img->size = {200, 200};
    img->sortingLayer = "UI";
    Vec2 p = pixelOf(0, 0);
    rt::Input::pressAt(p);
    frame();
    ASSERT_EQ(rt::Input::pressedObject(), popup);
    for (int i = 1; i <= 3; ++i) {
        rt::Input::moveTo({p.x, p.y - 10.f * i});
        frame();
    }
    rt::Input::releaseAt({p.x, p.y - 30});
    frame();
    EXPECT_FLOAT_EQ(view->scrollPosition, 0);
}

TEST_F(ScrollAndButtons, ListenersReplacedDuringTheirOwnClick) {
    rt::UiButton* b = rows[2];
    b->removeAllListeners();
    std::vector<std::string> calls;
    b->addListener([&] {
        calls.push_back("first");
        b->removeAllListeners();
        b->addListener([&] { calls.push_back("second"); });
    });
    b->addListener([&] { calls.push_back("first-b"); });  // was there when the click began
    b->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first-b"}));
    EXPECT_EQ(b->listenerCount(), 1u);
    b->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first-b", "second"}));
    // A listener that destroys its own button's object.
    b->removeAllListeners();
    b->addListener([&] { scene->destroyImmediate(b->object()); });
    b->addListener([&] { calls.push_back("after"); });
    b->click();
    EXPECT_EQ(calls.back(), "after");
}

TEST_F(ScrollAndButtons, PressTintsTheImageWithoutLosingItsColour) {
    auto* img = rows[1]->getComponent<rt::UiImage>();
    img->color = {0.3f, 0.3f, 0.3f, 1};  // e.g. a locked entry
    Vec2 row1 = pixelOf(0, -0.3f + 0.01f);
    rt::Input::pressAt(row1);
    frame();
    EXPECT_EQ(img->buttonTint, rows[1]->pressedColor);
    rt::Input::releaseAt(row1);
    frame();
    EXPECT_EQ(img->buttonTint, rows[1]->normalColor);
    EXPECT_EQ(img->color, (rt::Color{0.3f, 0.3f, 0.3f, 1}));
}

}  // namespace
