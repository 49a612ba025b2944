// One-colour images stretched far past the screen (the fades over the whole screen): drawn on
// the software frame only where they are seen, with the bytes SDL's own software renderer
// draws for the whole stretch; translucent over a patterned picture, clipped by a scroll view,
// two colours in one frame, and an image with one texel off its colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "runtime/render/ScrollView.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "render_fixture.h"

using rtest::RenderFixture;
using rtest::Rgb;

namespace {

class RenderStretch : public RenderFixture {
protected:
    // A picture whose every pixel differs from its neighbours, under the fades.
    void addPattern() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 64, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<Uint8*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint8* p = px + y * s->pitch + x * 4;
                p[0] = static_cast<Uint8>(x * 37 + y * 11);
                p[1] = static_cast<Uint8>(x * 5 + y * 53);
                p[2] = static_cast<Uint8>(x * 91 ^ y * 29);
                p[3] = 255;
            }
        auto tex = rt::detail::TextureAccess::adopt(s, "pattern");
        rt::Object* o = scene->createObject("Pattern");
        o->transform().setLocalScale({4.f, 4.f, 1});  // 1.6 x 2.56 units: the whole screen and more
        o->addComponent<rt::SpriteRenderer>()->sprite = rt::Sprite::create(tex, {0, 0, 40, 64}, {0.5f, 0.5f}, 100, "pattern");
    }

    // A sprite of `tex` scaled by k at (x, y), in colour c, drawn over the pattern.
    rt::SpriteRenderer* addSprite(std::shared_ptr<rt::Texture> tex, float x, float y, float k, rt::Color c, int order) {
        rt::Object* o = scene->createObject("Fade" + std::to_string(order));
        o->transform().setLocalPosition({x, y, 0});
        o->transform().setLocalScale({k, k * 1.3f, 1});
        auto* sr = o->addComponent<rt::SpriteRenderer>();
        sr->sprite = rt::Sprite::create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 100, "fade");
        sr->color = c;
        sr->sortingOrder = order;
        return sr;
    }

    // A scroll view whose one row is a one-colour image far larger than the view.
    void addClippedFade(std::shared_ptr<rt::Texture> tex) {
        rt::Object* canvas = scene->createObject("Canvas");
        canvas->transform().setLocalScale({0.01f, 0.01f, 1});
        rt::Object* v = scene->createObject("View", canvas);
        v->transform().setLocalPosition({12, -30, 0});
        auto* view = v->addComponent<rt::ScrollView>();
        view->size = {90, 70};
        view->sortingOrder = 20;
        rt::Object* content = scene->createObject("Content", v);
        content->addComponent<rt::UiElement>()->size = {90, 0};
        rt::Object* row = scene->createObject("Row", content);
        auto* img = row->addComponent<rt::UiImage>();
        img->sprite = rt::Sprite::create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 100, "row");
        img->size = {400, 500};
        img->color = {0.2f, 0.9f, 0.4f, 0.6f};
        img->sortingOrder = 21;
    }

    // The frame's bytes drawn by a fresh renderer, in bands or by SDL's software renderer
    // alone, three times (the second and third as steady frames: the looks drawn again come
    // from kept copies).
    std::vector<Uint8> drawnWith(bool inBands) {
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
        std::vector<Uint8> out;
        for (int round = 0; round < 3; ++round) {
            draw();
            auto* px = static_cast<const Uint8*>(surface->pixels);
            out.insert(out.end(), px, px + static_cast<size_t>(surface->pitch) * H);
        }
        return out;
    }

    void expectSameAsSdl() {
        const std::vector<Uint8> sdlAlone = drawnWith(false);
        const std::vector<Uint8> bands = drawnWith(true);
        ASSERT_EQ(bands.size(), sdlAlone.size());
        size_t diff = 0;
        while (diff < bands.size() && bands[diff] == sdlAlone[diff]) ++diff;
        EXPECT_EQ(diff, bands.size()) << "first difference at frame " << diff / (bands.size() / 3) << " row "
                                      << diff % (bands.size() / 3) / surface->pitch << " column "
                                      << diff % surface->pitch / 4;
    }
};

TEST_F(RenderStretch, FadesFarPastTheScreenDrawTheBytesOfTheWholeStretch) {
    if (window) GTEST_SKIP() << "the software frame only";
    addCamera({0.1f, 0.2f, 0.3f, 1});
    addPattern();
    auto white = solidTexture(34, 60, 255, 255, 255);
    auto red = solidTexture(8, 8, 230, 40, 20, 200);  // translucent texels, tinted again
    // The fade over everything, off-centre so it is cut on every side; a second colour over
    // part of it (the strip of the first must be drawn before it is refilled); a clipped one.
    addSprite(white, 0.13f, -0.21f, 12, {1, 1, 1, 0.5f}, 10);
    addSprite(red, -0.4f, 0.3f, 40, {1, 0.8f, 0.6f, 0.7f}, 11);
    addClippedFade(white);
    expectSameAsSdl();
}

TEST_F(RenderStretch, HalfWhiteOverTheBackground) {
    if (window) GTEST_SKIP() << "the software frame only";
    addCamera({0.1f, 0.2f, 0.3f, 1});  // (26, 51, 77)
    addSprite(solidTexture(34, 60, 255, 255, 255), 0.13f, -0.21f, 12, {1, 1, 1, 0.5f}, 10);
    rt::RenderSystem::shutdown();
    rt::RenderSystem::init(renderer, surface);
    draw();
    // Alpha 128 of 255: 255 * 128 / 255 + c * 127 / 255 for each channel of the background.
    for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}, {W / 2, H / 2}})
        EXPECT_TRUE(rtest::near(pixelAt(x, y), Rgb{141, 153, 166}, 1)) << x << "," << y << ": " << pixelAt(x, y);
}

TEST_F(RenderStretch, ImagesOffTheirColourByOneTexelAreStretchedAsBefore) {
    if (window) GTEST_SKIP() << "the software frame only";
    addCamera({0.1f, 0.2f, 0.3f, 1});
    addPattern();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 34, 60, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    static_cast<Uint32*>(s->pixels)[33 * (s->pitch / 4) + 17] = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    auto spotted = rt::detail::TextureAccess::adopt(s, "spotted");
    addSprite(spotted, 0.05f, 0.1f, 12, {1, 1, 1, 0.5f}, 10);
    expectSameAsSdl();
}

}  // namespace
