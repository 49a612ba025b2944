/*
 * Checks the SceneTools helpers against a live scene: layout points turned into world positions,
 * attaching to a parent, the screen scale and the lookup of sprites by key. The placing and
 * scaling tests run from tables of window sizes, and set the screen (and for placing, the camera's
 * size) before the call, because the result depends on them. The key tests fill a ResourceManager,
 * hang it on the fixture's controller and compare sprites by pointer, so two sprites of one name
 * still count as different. Failed lookups are also checked through the log, emptied beforehand.
 */
#include <SDL.h>

#include <cmath>

#include "data/ResourceManager.h"
#include "fixture.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/resources/TextureAccess.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"

namespace {

using SceneFixture = stest::SceneFixture;

// One mapping: a window of w x h pixels, the camera's orthographic size s, a layout point (x, y)
// and the world point expected for it. The layout is 320 x 569 with y running down from the top,
// while world y runs up, so (0, 0) lands at a negative x and at y = +s.
struct MapCase {
    int w, h;
    float s;
    float x, y;
    float wx, wy;
};

class LayoutMapping : public SceneFixture, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LayoutMapping, PutsTheObjectAtTheWorldPoint) {
    const auto& c = GetParam();
    rt::Screen::setSize(c.w, c.h);
    camera->orthographicSize = c.s;
    auto* o = scene->createObject("probe");
    rt::Vec3 p = SceneTools::placeAtDesignPoint(o, c.x, c.y, 7);
    EXPECT_NEAR(p.x, c.wx, 1e-5);
    EXPECT_NEAR(p.y, c.wy, 1e-5);
    EXPECT_EQ(p.z, 7);
    EXPECT_NEAR(o->transform().position().x, c.wx, 1e-5);
    EXPECT_NEAR(o->transform().position().y, c.wy, 1e-5);
}

// The expected frames are whole pixels: 320 x 1080 / 569 is 607.38 and counts as 607, while 320 x
// 1920 / 569 is 1079.79 and counts as 1080. Unrounded, the wide case would miss by about 0.0005,
// far beyond the 1e-5 allowed. In the tall case the layout's bottom is at -s although the window
// has 2400 rows: s is half the fitted frame's height, not half the window's.
INSTANTIATE_TEST_SUITE_P(Points, LayoutMapping,
                         ::testing::Values(MapCase{540, 960, 1.4225f, 160, 284.5f, 0, 0},
                                           MapCase{540, 960, 1.4225f, 0, 0, -1.4225f * 540 / 960, 1.4225f},
                                           MapCase{1080, 1920, 5, 320, 569, 2.8125f, -5},
                                           MapCase{1080, 1920, 5, 160, 284.5f, 0, 0},
                                           // a wide window fits the layout's height: a frame
                                           // of 320 x 1080 / 569 = 607 pixels across
                                           MapCase{1920, 1080, 1.4225f, 320, 0, 1.4225f * 607 / 1080, 1.4225f},
                                           // a tall one its width: 569 x 1080 / 320 = 1920 down
                                           MapCase{1080, 2400, 1.4225f, 0, 569, -1.4225f * 1080 / 1920, -1.4225f}));

// The layout's middle maps to world (0, 0) at any window size, so none is set here. Under this
// parent the child's local position has to come out as (-2, -4), since 1 + 0.5 x -2 = 0 and 2 +
// 0.5 x -4 = 0.
TEST_F(SceneFixture, PlacementIgnoresTheParentAndTheCamerasPosition) {
    camera->object()->transform().setLocalPosition({3, 4, -10});
    auto* parent = scene->createObject("parent");
    parent->transform().setLocalPosition({1, 2, 0});
    parent->transform().setLocalScale({0.5f, 0.5f, 1});
    auto* child = scene->createObject("child", parent);
    SceneTools::placeAtDesignPoint(child, 160, 284.5f, 3);
    EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child->transform().position().y, 0, 1e-5);
}

TEST_F(SceneFixture, AttachToResetsPlacementWhateverTheParent) {
    auto* parent = scene->createObject("parent");
    parent->transform().setLocalPosition({1, -2, 4});
    parent->transform().setLocalScale({0.5f, 2, 1});
    auto* child = scene->createObject("child");
    child->transform().setLocalScale({3, 3, 3});
    SceneTools::attachTo(child, parent);
    EXPECT_EQ(child->parent(), parent);
    rt::Vec3 w = child->transform().position();
    EXPECT_NEAR(w.x, 0, 1e-5);
    EXPECT_NEAR(w.y, 0, 1e-5);
    // The depth is a world depth too: with the parent at z 4, the child's local z has to be 6.
    EXPECT_NEAR(w.z, 10, 1e-5);
    // Only the local scale is reset to 1, so the child still takes on the parent's uneven 0.5 x 2.
    EXPECT_EQ(child->transform().localScale(), rt::Vec3(1, 1, 1));
}

TEST(SceneToolsMath, Distances) {
    // A 3-4-5 triangle in x and y; if the depth difference of 12 counted, the result would be 13.
    EXPECT_FLOAT_EQ(SceneTools::planarDistance({0, 0, 5}, {3, 4, -7}), 5);
    EXPECT_FLOAT_EQ(SceneTools::absDiff(2, 5), 3);
    EXPECT_FLOAT_EQ(SceneTools::absDiff(-1, -4), 3);
}

// The screen scale is the one factor the layout is fitted with, across and down alike.
struct ScaleCase {
    // k is the smaller of w / 320 and h / 569, in pixels per layout point. For 600 x 800 these are
    // 1.875 and about 1.406, so the height decides though the window is taller than wide.
    int w, h;
    float k;
};
class ScreenScale : public SceneFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScreenScale, IsTheUniformFactorOfTheFit) {
    const auto& c = GetParam();
    rt::Screen::setSize(c.w, c.h);
    // Unequal x and y show that both take the same factor, and z passes through: at 1080 x 2400
    // the factor is 3.375, giving (3.375, 10.125, 9).
    rt::Vec3 v = SceneTools::toScreenScale({1, 3, 9});
    EXPECT_FLOAT_EQ(v.x, c.k);
    EXPECT_FLOAT_EQ(v.y, 3 * c.k);
    EXPECT_EQ(v.z, 9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenScale,
                         ::testing::Values(ScaleCase{640, 1138, 2},               // the layout's shape
                                           ScaleCase{1080, 2400, 1080.f / 320},   // tall: the width decides
                                           ScaleCase{2000, 1000, 1000.f / 569},   // wide: the height decides
                                           ScaleCase{600, 800, 800.f / 569}));

// ---- sprite keys ---------------------------------------------------------------------------

class SpriteKeys : public SceneFixture {
protected:
    // Two different sprites share the name "pause", with another between them, so a lookup shows
    // which duplicate it picks. The log is cleared last, so that the tests find only what their
    // own lookups wrote.
    void SetUp() override {
        SceneFixture::SetUp();
        auto* o = scene->createObject("data");
        rm = o->addComponent<ResourceManager>();
        controller->resourceManager = rm;
        auto tex = texture(8, 4);
        first = rt::Sprite::create(tex, {0, 0, 8, 4}, {0.5f, 0.5f}, 100, "pause");
        other = rt::Sprite::create(tex, {0, 0, 8, 4}, {0.5f, 0.5f}, 100, "go");
        second = rt::Sprite::create(tex, {0, 0, 8, 4}, {0.5f, 0.5f}, 100, "pause");
        rm->spriteList_Menu = {first, other, second};
        card = rt::Sprite::create(tex, {0, 0, 8, 4}, {0.5f, 0.5f}, 100, "g_01");
        rm->spriteList_Cards_Guardians = {card};
        rm->spriteList_Weapon = {other};
        rt::Log::clear();
    }
    // The pixels are left unpainted, as the lookups depend on names and lists alone. The surface
    // is handed over to the texture and not freed here.
    static std::shared_ptr<rt::Texture> texture(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        return rt::detail::TextureAccess::adopt(s, "t");
    }
    ResourceManager* rm = nullptr;
    std::shared_ptr<rt::Sprite> first, other, second, card;
};

TEST_F(SpriteKeys, TheLastEntryOfTheNameWins) { EXPECT_EQ(SceneTools::loadSprite("menu/pause"), second); }

TEST_F(SpriteKeys, GroupWordsChooseTheirList) {
    EXPECT_EQ(SceneTools::loadSprite("cards/g_01"), card);
    EXPECT_EQ(SceneTools::loadSprite("guardians/g_01"), card);
    EXPECT_EQ(SceneTools::loadSprite("weapon/go"), other);
    // The group word limits the search to its own list: g_01 exists, but among the guardians, so
    // asking the menu for it gives null.
    EXPECT_EQ(SceneTools::loadSprite("menu/g_01"), nullptr);
}

TEST_F(SpriteKeys, AMissingNameLogsTheNameOnly) {
    EXPECT_EQ(SceneTools::loadSprite("weapon/laser_9"), nullptr);
    EXPECT_TRUE(rt::Log::contains("sprite not found: laser_9"));
    EXPECT_FALSE(rt::Log::contains("weapon/laser_9"));
}

TEST_F(SpriteKeys, AnyOtherKeyIsATexturePathTakenWhole) {
    // A texture the game's assets hold; a new sprite over the whole of it, 100 points a unit.
    // The scenery is drawn at three pixels a point, so it shows at a third of its pixel size.
    auto tex = rt::Resources::loadTexture("sprites/bg/bg_00");
    auto described = rt::Resources::loadSprite("sprites/bg/bg_00");
    if (!tex || !described) GTEST_SKIP() << "scenery art not built";
    auto a = SceneTools::loadSprite("sprites/bg/bg_00");
    auto b = SceneTools::loadSprite("sprites/bg/bg_00");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);  // not cached
    EXPECT_NE(a, described);
    EXPECT_EQ(a->rect.w, static_cast<float>(tex->width()));
    EXPECT_EQ(a->rect.h, static_cast<float>(tex->height()));
    EXPECT_FLOAT_EQ(a->worldSize().x, described->sizePoints().x / 100.f);
    EXPECT_FLOAT_EQ(a->worldSize().y, described->sizePoints().y / 100.f);
    // Three pixels a point and 100 points a unit make 300 pixels a unit. The tolerance of 0.01
    // units is one point, which leaves room for a pixel size that is not a multiple of three.
    EXPECT_NEAR(a->worldSize().x, tex->width() / 300.f, 0.01f);
    EXPECT_EQ(a->pivot, rt::Vec2(0.5f, 0.5f));
}

TEST_F(SpriteKeys, AMissingTextureLogsBothLines) {
    EXPECT_EQ(SceneTools::loadSprite("sprites/nowhere/none"), nullptr);
    EXPECT_TRUE(rt::Log::contains("texture not found: sprites/nowhere/none"));
    EXPECT_TRUE(rt::Log::contains("sprite not found: nowhere/none"));  // the text after the first separator
}

TEST_F(SpriteKeys, SpriteObjectsAreNotClickableButButtonsAre) {
    auto* plain = SceneTools::createSpriteObject("menu/go");
    ASSERT_NE(plain->getComponent<TouchButton>(), nullptr);
    // A plain sprite object carries a TouchButton as well, so the flag, not the component's
    // presence, tells it from a button.
    EXPECT_FALSE(plain->getComponent<TouchButton>()->buttonEnabled);
    EXPECT_EQ(plain->getComponent<rt::SpriteRenderer>()->sprite, other);
    EXPECT_EQ(plain->parent(), nullptr);

    auto* button = SceneTools::createButton("menu/go", "buttonGo");
    EXPECT_EQ(button->name(), "buttonGo");
    EXPECT_EQ(button->layer(), rt::Layers::nameToLayer("UI"));
    EXPECT_NE(button->getComponent<rt::BoxCollider2D>(), nullptr);
    EXPECT_TRUE(button->getComponent<TouchButton>()->buttonEnabled);

    // A key that finds nothing still gives an object with an empty renderer.
    auto* empty = SceneTools::createSpriteObject("menu/nothing");
    // This must stop the test when it fails, since the next line reads through the pointer.
    ASSERT_NE(empty->getComponent<rt::SpriteRenderer>(), nullptr);
    EXPECT_EQ(empty->getComponent<rt::SpriteRenderer>()->sprite, nullptr);
}

}  // namespace
