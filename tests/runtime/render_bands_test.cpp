// The software frame drawn in bands on several threads: the same bytes as on one thread, and
// as SDL's own software renderer draws them, for a busy frame whose sprites cross every band
// edge (translucent, tinted, stretched, mirrored, rotated, clipped by a scroll view, texts).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/core/Random.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "render_fixture.h"

using rtest::RenderFixture;

namespace {

// w x h texels whose every texel differs from its neighbours, alpha from 0 to 255 (or all
// opaque): a copy one texel or one row off shows.
std::shared_ptr<rt::Texture> patternTexture(int w, int h, bool opaque, const char* name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8* p = px + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 37 + y * 11);
            p[1] = static_cast<Uint8>(x * 5 + y * 53);
            p[2] = static_cast<Uint8>(x * 91 ^ y * 29);
            p[3] = opaque ? 255 : static_cast<Uint8>((x + y) * 255 / (w + h - 2));
        }
    return rt::detail::TextureAccess::adopt(s, name);
}

class RenderBands : public RenderFixture {
protected:
    // A frame crowded like a heavy battle: sprites of all kinds at seeded places (`specks`
    // more small ones over them: a list longer than the bands hold room for at first).
    void build(int specks = 0) {
        rt::Random::seed(5);
        addCamera({0.1f, 0.2f, 0.3f, 1});
        auto soft = patternTexture(37, 23, false, "soft");
        auto solid = patternTexture(50, 30, true, "solid");
        auto softSprite = rt::Sprite::create(soft, {0, 0, 37, 23}, {0.5f, 0.5f}, 100, "soft");
        auto solidSprite = rt::Sprite::create(solid, {0, 0, 50, 30}, {0.5f, 0.5f}, 100, "solid");
        const float scales[] = {1, 1, 1.37f, 2.5f, 0.6f, 3.1f};
        const rt::Color tints[] = {{1, 1, 1, 1}, {1, 1, 1, 0.5f}, {1, 0.3f, 0.2f, 1}, {0.2f, 0.9f, 1, 0.35f}};
        for (int i = 0; i < 160; ++i) {
            rt::Object* o = scene->createObject("S" + std::to_string(i));
            o->transform().setLocalPosition({rt::Random::range(-0.9f, 0.9f), rt::Random::range(-1.5f, 1.5f), 0});
            float k = scales[i % 6];
            o->transform().setLocalScale({k, k * (i % 7 == 0 ? 1.6f : 1.f), 1});
            if (i % 11 == 0) o->transform().setLocalRotation(17.f * static_cast<float>(i % 5 + 1));
            auto* sr = o->addComponent<rt::SpriteRenderer>();
            sr->sprite = i % 3 == 0 ? solidSprite : softSprite;
            sr->color = tints[i % 4];
            sr->flipX = i % 5 == 0;
            sr->flipY = i % 13 == 0;
            sr->sortingOrder = i % 9;
        }
        for (int i = 0; i < 12; ++i) {
            rt::Object* o = scene->createObject("T" + std::to_string(i));
            o->transform().setLocalPosition({rt::Random::range(-1.f, 0.6f), rt::Random::range(-1.4f, 1.4f), 0});
            o->transform().setLocalScale({0.01f, 0.01f, 1});
            auto* t = o->addComponent<rt::TextLabel>();
            t->text = "x" + std::to_string(1000 + 37 * i) + "\nDAMAGE";
            t->fontSize = 18 + 4 * (i % 4);
            t->color = tints[(i + 1) % 4];
            t->sortingOrder = 4;
        }
        for (int i = 0; i < specks; ++i) {
            rt::Object* o = scene->createObject("P" + std::to_string(i));
            o->transform().setLocalPosition({rt::Random::range(-1.f, 1.f), rt::Random::range(-1.6f, 1.6f), 0});
            o->transform().setLocalScale({0.25f, 0.25f, 1});
            auto* sr = o->addComponent<rt::SpriteRenderer>();
            sr->sprite = i % 2 ? softSprite : solidSprite;
            sr->color = tints[i % 2];
            sr->sortingOrder = 8;
        }
        // Translucent and opaque rectangles, and sprites clipped by a scroll view.
        rt::Object* canvas = scene->createObject("Canvas");
        canvas->transform().setLocalScale({0.01f, 0.01f, 1});
        const rt::Color panes[] = {{0, 0, 0, 0.45f}, {0.9f, 0.8f, 0.1f, 1}};
        for (int i = 0; i < 2; ++i) {
            rt::Object* p = scene->createObject("Pane" + std::to_string(i), canvas);
            p->transform().setLocalPosition({-30.f + 60.f * i, -40.f + 90.f * i, 0});
            auto* img = p->addComponent<rt::UiImage>();
            img->size = {140, 77};
            img->color = panes[i];
            img->sortingOrder = 5;
        }
        rt::Object* v = scene->createObject("View", canvas);
        v->transform().setLocalPosition({10, 20, 0});
        auto* view = v->addComponent<rt::ScrollView>();
        view->size = {120, 91};
        view->sortingOrder = 6;
        rt::Object* c = scene->createObject("Content", v);
        c->addComponent<rt::UiElement>()->size = {120, 0};
        for (int i = 0; i < 6; ++i) {
            rt::Object* row = scene->createObject("Row" + std::to_string(i), c);
            row->transform().setLocalPosition({-50.f + 23.f * i, 40.f - 19.f * i, 0});
            auto* img = row->addComponent<rt::UiImage>();
            img->sprite = i % 2 ? softSprite : solidSprite;
            img->size = {70.f + 9.f * i, 31.f + 5.f * i};
            img->color = tints[i % 4];
            img->sortingOrder = 7;
        }
    }

    // The frame drawn by a fresh renderer (the textures made again for it), with the bands
    // (0: SDL's software renderer alone) on `bands` bands; drawn twice so that the second
    // frame takes the kept copies.
    std::vector<Uint8> drawnWith(bool inBands, int bands) {
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
        rt::RenderSystem::setDrawBands(bands);
        std::vector<Uint8> out;
        for (int round = 0; round < 2; ++round) {
            draw();
            EXPECT_EQ(rt::RenderSystem::drawBands(), inBands ? std::min(bands, H) : 0);
            auto* px = static_cast<const Uint8*>(surface->pixels);
            out.insert(out.end(), px, px + static_cast<size_t>(surface->pitch) * H);
        }
        return out;
    }

    void TearDown() override {
        rt::RenderSystem::setDrawBands(0);
        RenderFixture::TearDown();
    }
};

// The first row (and pixel) where two frames differ, for the message.
std::string firstDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b, int pitch) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            size_t frameBytes = a.size() / 2;
            size_t j = i % frameBytes;
            return "frame " + std::to_string(i / frameBytes) + " row " + std::to_string(j / pitch) + " column " +
                   std::to_string(j % pitch / 4);
        }
    return a.size() == b.size() ? "none" : "sizes";
}

TEST_F(RenderBands, EveryBandCountDrawsTheBytesOfOneThread) {
    if (window) GTEST_SKIP() << "bands draw the software frame only";
    build();
    const std::vector<Uint8> sdlAlone = drawnWith(false, 1);
    const std::vector<Uint8> one = drawnWith(true, 1);
    ASSERT_EQ(one.size(), sdlAlone.size());
    EXPECT_TRUE(one == sdlAlone) << "one band against SDL alone: first difference at "
                                 << firstDifference(one, sdlAlone, surface->pitch);
    // 480 rows: 2 and 8 divide them; 7 and 13 do not; 64 bands are thinner than a sprite
    // (7 or 8 rows each).
    for (int bands : {2, 7, 8, 13, 64}) {
        const std::vector<Uint8> many = drawnWith(true, bands);
        EXPECT_TRUE(many == one) << bands << " bands: first difference at "
                                 << firstDifference(many, one, surface->pitch);
    }
}

// Five thousand sprites more: the bands' list fills and grows while they draw it.
TEST_F(RenderBands, AListLongerThanTheRoomMadeForItDrawsTheBytesOfOneThread) {
    if (window) GTEST_SKIP() << "bands draw the software frame only";
    build(5000);
    const std::vector<Uint8> sdlAlone = drawnWith(false, 1);
    for (int bands : {1, 7}) {
        const std::vector<Uint8> many = drawnWith(true, bands);
        EXPECT_TRUE(many == sdlAlone) << bands << " bands: first difference at "
                                      << firstDifference(many, sdlAlone, surface->pitch);
    }
}

// A crowd held by one parent, as a battle's canvases hold theirs (moved and scaled, so its
// placement counts), with children that hold children, some inactive, some far off the
// screen, and the parent's own scroll view clipping a content object in the middle of its
// children; more roots after it. Gathered and sorted on several threads once the pass is that
// crowded: the bytes of one thread and of SDL alone, frame after frame as the crowd moves.
TEST_F(RenderBands, ACrowdUnderOneParentGatheredOnManyThreadsDrawsTheBytesOfOneThread) {
    if (window) GTEST_SKIP() << "bands draw the software frame only";
    rt::Random::seed(9);
    addCamera({0.3f, 0.1f, 0.2f, 1});
    auto soft = patternTexture(21, 13, false, "crowd");
    auto solid = patternTexture(16, 16, true, "crowdSolid");
    auto softSprite = rt::Sprite::create(soft, {0, 0, 21, 13}, {0.5f, 0.5f}, 100, "crowd");
    auto solidSprite = rt::Sprite::create(solid, {0, 0, 16, 16}, {0.5f, 0.5f}, 100, "crowdSolid");
    const rt::Color tints[] = {{1, 1, 1, 1}, {1, 1, 1, 0.6f}, {0.4f, 1, 0.5f, 1}};
    rt::Object* world = scene->createObject("World");
    world->transform().setLocalPosition({0.05f, -0.1f, 0});
    world->transform().setLocalScale({1.1f, 0.9f, 1});
    auto* view = world->addComponent<rt::ScrollView>();
    view->size = {0.9f, 0.7f};
    std::vector<rt::Object*> crowd;
    for (int i = 0; i < 2200; ++i) {
        if (i == 1100) {
            rt::Object* c = scene->createObject("Content", world);
            c->addComponent<rt::UiElement>()->size = {0.9f, 0};
            for (int k = 0; k < 40; ++k) {
                rt::Object* row = scene->createObject("Row" + std::to_string(k), c);
                row->transform().setLocalPosition({rt::Random::range(-0.6f, 0.6f), rt::Random::range(-0.6f, 0.6f), 0});
                auto* sr = row->addComponent<rt::SpriteRenderer>();
                sr->sprite = solidSprite;
                sr->color = tints[k % 3];
                sr->sortingOrder = 3;
            }
        }
        rt::Object* o = scene->createObject("C" + std::to_string(i), world);
        // One in fifty far beyond the screen (culled), the rest over it.
        const float far = i % 50 == 0 ? 9.f : 0.f;
        o->transform().setLocalPosition({rt::Random::range(-0.9f, 0.9f) + far, rt::Random::range(-1.5f, 1.5f), 0});
        auto* sr = o->addComponent<rt::SpriteRenderer>();
        sr->sprite = i % 4 == 0 ? solidSprite : softSprite;
        sr->color = tints[i % 3];
        sr->sortingOrder = i % 5;
        if (i % 3 == 0) {
            rt::Object* shadow = scene->createObject("Shadow", o);
            shadow->transform().setLocalPosition({0.03f, -0.04f, 0});
            auto* ss = shadow->addComponent<rt::SpriteRenderer>();
            ss->sprite = softSprite;
            ss->color = {0, 0, 0, 0.5f};
            ss->sortingOrder = i % 5;
        }
        if (i % 17 == 0) o->setActive(false);
        crowd.push_back(o);
    }
    for (int i = 0; i < 400; ++i) {
        rt::Object* o = scene->createObject("After" + std::to_string(i));
        o->transform().setLocalPosition({rt::Random::range(-0.9f, 0.9f), rt::Random::range(-1.5f, 1.5f), 0});
        auto* sr = o->addComponent<rt::SpriteRenderer>();
        sr->sprite = softSprite;
        sr->sortingOrder = 2;
    }
    auto run = [&](bool inBands, int bands) {
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
        rt::RenderSystem::setDrawBands(bands);
        world->transform().setLocalPosition({0.05f, -0.1f, 0});
        std::vector<Uint8> out;
        for (int frame = 0; frame < 3; ++frame) {
            draw();
            auto* px = static_cast<const Uint8*>(surface->pixels);
            out.insert(out.end(), px, px + static_cast<size_t>(surface->pitch) * H);
            world->transform().setLocalPosition({0.05f - 0.07f * static_cast<float>(frame + 1), -0.1f, 0});
        }
        return out;
    };
    const std::vector<Uint8> sdlAlone = run(false, 1);
    for (int bands : {1, 7}) {
        const std::vector<Uint8> drawn = run(true, bands);
        ASSERT_EQ(drawn.size(), sdlAlone.size());
        for (int frame = 0; frame < 3; ++frame) {
            const size_t bytes = drawn.size() / 3;
            const bool same = std::equal(drawn.begin() + frame * bytes, drawn.begin() + (frame + 1) * bytes,
                                         sdlAlone.begin() + frame * bytes);
            EXPECT_TRUE(same) << bands << " bands, frame " << frame;
        }
    }
}

// Frame after frame of a list longer than the room first made for it (nine thousand small
// panes, each a fill of the list): the room grows once, not again on every frame (it would
// run out of memory within a few dozen frames).
TEST_F(RenderBands, AListLongerThanItsRoomFrameAfterFrameDrawsTheBytesOfOneThread) {
    if (window) GTEST_SKIP() << "bands draw the software frame only";
    rt::Random::seed(3);
    addCamera({0.2f, 0.2f, 0.25f, 1});
    rt::Object* canvas = scene->createObject("Canvas");
    canvas->transform().setLocalScale({0.01f, 0.01f, 1});
    const rt::Color panes[] = {{0.9f, 0.3f, 0.1f, 1}, {0.1f, 0.8f, 0.9f, 0.5f}, {1, 1, 1, 0.25f}};
    for (int i = 0; i < 9000; ++i) {
        rt::Object* p = scene->createObject("Pane" + std::to_string(i), canvas);
        p->transform().setLocalPosition({rt::Random::range(-80.f, 80.f), rt::Random::range(-140.f, 140.f), 0});
        auto* img = p->addComponent<rt::UiImage>();
        img->size = {rt::Random::range(3.f, 12.f), rt::Random::range(3.f, 12.f)};
        img->color = panes[i % 3];
    }
    auto run = [&](bool inBands, int bands, int frames) {
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
        rt::RenderSystem::setDrawBands(bands);
        for (int frame = 0; frame < frames; ++frame) draw();
        auto* px = static_cast<const Uint8*>(surface->pixels);
        return std::vector<Uint8>(px, px + static_cast<size_t>(surface->pitch) * H);
    };
    const std::vector<Uint8> sdlAlone = run(false, 1, 1);
    const std::vector<Uint8> banded = run(true, 7, 40);
    EXPECT_TRUE(banded == sdlAlone) << "first difference at " << firstDifference(banded, sdlAlone, surface->pitch);
}

// Frame after frame of stretches new to the renderer (every sprite at a size it has not had):
// the scratch they are made in runs short while the bands draw, is made larger, and the
// frames stay the bytes of SDL alone.
TEST_F(RenderBands, StretchesThatOutgrowTheScratchFrameAfterFrame) {
    if (window) GTEST_SKIP() << "bands draw the software frame only";
    build();
    auto soft = patternTexture(37, 23, false, "grown");
    auto sprite = rt::Sprite::create(soft, {0, 0, 37, 23}, {0.5f, 0.5f}, 100, "grown");
    std::vector<rt::Object*> grown;
    for (int i = 0; i < 120; ++i) {
        rt::Object* o = scene->createObject("G" + std::to_string(i));
        o->transform().setLocalPosition({rt::Random::range(-0.9f, 0.9f), rt::Random::range(-1.5f, 1.5f), 0});
        auto* sr = o->addComponent<rt::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = 3;
        grown.push_back(o);
    }
    auto run = [&](bool inBands, int bands) {
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
        rt::RenderSystem::setDrawBands(bands);
        for (int frame = 0; frame < 24; ++frame) {
            for (size_t i = 0; i < grown.size(); ++i) {
                float k = 1.2f + 0.031f * static_cast<float>(frame) + 0.017f * static_cast<float>(i);
                grown[i]->transform().setLocalScale({k, k, 1});
            }
            draw();
        }
        auto* px = static_cast<const Uint8*>(surface->pixels);
        return std::vector<Uint8>(px, px + static_cast<size_t>(surface->pitch) * H);
    };
    const std::vector<Uint8> sdlAlone = run(false, 1);
    const std::vector<Uint8> one = run(true, 1);
    const std::vector<Uint8> banded = run(true, 7);
    EXPECT_TRUE(one == sdlAlone) << "one band: first difference at " << firstDifference(one, sdlAlone, surface->pitch);
    EXPECT_TRUE(banded == sdlAlone) << "first difference at " << firstDifference(banded, sdlAlone, surface->pitch);
}

}  // namespace
