// The lists' rows and grid entries fit their views across, on every window shape: the views
// and rows are laid out in the canvases' own units, which the canvases fit to the screen.
#include "game/fixture.h"
#include "panels/far_save.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/Ui.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace {

using gtest_game::MainScene;
namespace ui = strings::ui;
namespace pn = strings::panels;

struct Size {
    int w, h;
};
class ListsFit : public MainScene, public ::testing::WithParamInterface<Size> {
protected:
    // Every element under the view's content (rows, their texts and buttons, grid entries)
    // lies across inside the view; returns how many were looked at.
    int checkInside(rt::Object* viewObject) {
        auto* view = viewObject->getComponent<rt::ScrollView>();
        rt::Rect v = view->worldRect();
        const float slack = 0.002f;
        // The view itself lies in the layout, which the screen shows whole whatever its shape:
        // 160 points either side of the centre, at half a world unit per 100 points.
        const float halfW = 0.8f;
        EXPECT_GE(v.x, -halfW - slack) << viewObject->path();
        EXPECT_LE(v.x + v.w, halfW + slack) << viewObject->path();
        int seen = 0;
        std::function<void(rt::Object&)> walk = [&](rt::Object& o) {
            if (!o.activeInHierarchy() || o.isBeingDestroyed()) return;
            if (auto* el = o.getComponent<rt::UiElement>()) {
                rt::Rect r = el->worldRect();
                EXPECT_GE(r.x, v.x - slack) << o.path();
                EXPECT_LE(r.x + r.w, v.x + v.w + slack) << o.path();
                ++seen;
            }
            for (rt::Object* c : o.children()) walk(*c);
        };
        for (rt::Object* c : view->content->children()) walk(*c);
        return seen;
    }
};

TEST_P(ListsFit, RowsAndEntriesFitTheirViews) {
    rt::Screen::setSize(GetParam().w, GetParam().h);
    far_save::fill(save(), 420);
    engine& c = started();
    for (auto [tab, view] : {std::pair{ui::tabUnit, c.scrollViewWeapon.get()}, std::pair{ui::tabCard, c.scrollViewCard.get()},
                             std::pair{ui::tabGuardian, c.scrollViewGuardian.get()}}) {
        c.switchTab(std::string(tab));
        frame();
        EXPECT_GT(checkInside(view), 20) << tab;
    }
    c.switchTab(std::string(ui::tabUnit));
    c.openCraftingPanel();
    frame();
    EXPECT_EQ(checkInside(c.craftingWindow.craftingPanel->findChild(pn::craftingScrollView)), 12);
    c.onCraftingPanelClick(std::string(pn::craftingClose));
    c.openCostumePanel();
    frame();
    EXPECT_GE(checkInside(c.costumeWindow.costumePanel->findChild(pn::costumeScrollView)), 5);
}

INSTANTIATE_TEST_SUITE_P(Windows, ListsFit,
                         ::testing::Values(Size{540, 960}, Size{1080, 1920}, Size{720, 1280}, Size{600, 1300},
                                           Size{900, 1200}, Size{320, 569}));

}  // namespace
