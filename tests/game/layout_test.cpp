// The main screen stays on the screen: with each tab open, every drawn thing of the menu
// canvas lies inside the 320 x 569 layout (the boss bar parks above it on purpose).
#include "fixture.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;

class TabLayout : public MainScene, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(TabLayout, EverythingDrawnIsOnTheScreen) {
    save().userEvent[Qwerty::event_cardLocked] = 1;
    save().userEvent[Qwerty::event_guardianLocked] = 1;
    engine& c = started();
    c.switchTab(std::string(GetParam()));
    frame();
    // The visible world: half height S (the camera's), half width S x W / H.
    const float halfH = 1.4225f, halfW = halfH * 540 / 960;
    const float slack = 0.005f;  // one layout point
    std::function<void(rt::Object&)> walk = [&](rt::Object& o) {
        if (!o.activeInHierarchy() || &o == c.bossHPBar.get()) return;
        for (const auto& comp : o.components()) {
            auto* r = dynamic_cast<rt::Renderer*>(comp.get());
            rt::Rect b;
            if (!r || !r->worldBounds(b)) continue;
            EXPECT_GE(b.x, -halfW - slack) << o.name() << " sticks out on the left";
            EXPECT_LE(b.x + b.w, halfW + slack) << o.name() << " sticks out on the right";
            EXPECT_GE(b.y, -halfH - slack) << o.name() << " sticks out below";
            EXPECT_LE(b.y + b.h, halfH + slack) << o.name() << " sticks out above";
        }
        for (auto* ch : o.children()) walk(*ch);
    };
    walk(*c.canvas_menu);
}

INSTANTIATE_TEST_SUITE_P(Tabs, TabLayout,
                         ::testing::Values(ui::tabUnit, ui::tabCard, ui::tabGuardian, ui::tabQuest, ui::tabStore));

}  // namespace

namespace {

// The achievements window puts its button at (257, 235) when it is built at start-up; the
// buttons of the main screen must not lie on top of one another there either.
TEST_F(MainScene, NoTwoButtonsOverlapOnceTheAchievementsButtonStandsInItsPlace) {
    engine& c = started();
    SceneTools::placeAtDesignPoint(c.buttonAchievement.get(), 257, 235, 10);
    frame();
    std::vector<std::pair<std::string, rt::Rect>> boxes;
    std::function<void(rt::Object&)> walk = [&](rt::Object& o) {
        if (!o.activeInHierarchy()) return;
        auto* tb = o.getComponent<TouchButton>();
        auto* r = o.getComponent<rt::SpriteRenderer>();
        rt::Rect b;
        if (tb && tb->buttonEnabled && r && r->worldBounds(b)) boxes.emplace_back(o.name(), b);
        for (auto* ch : o.children()) walk(*ch);
    };
    walk(*c.canvas_menu);
    ASSERT_GE(boxes.size(), 8u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const rt::Rect &a = boxes[i].second, &b = boxes[j].second;
            bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << boxes[i].first << " overlaps " << boxes[j].first;
        }
}

}  // namespace
