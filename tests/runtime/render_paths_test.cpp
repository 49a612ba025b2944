// Two ways to draw a quad in software: axis-aligned quads as rectangle fills and texture
// copies (SDL's blit path), the rest as triangles. Both give the same picture (within the
// filtering of edges), sprites drawn again at the same size come from kept scaled copies
// with the same pixels, and quads too big for SDL's triangle filler are cut, not crashed on.
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "render_fixture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "runtime/render/detail/Draw.h"
#include "runtime/resources/Sprite.h"

namespace {

using rtest::RenderFixture;

// Four quadrants of plain colours (top left red, top right green, bottom left blue, bottom
// right white at half alpha): flips and cuts show.
std::shared_ptr<rt::Texture> quadrants(int n) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Uint32 c = x < n / 2 ? (y < n / 2 ? SDL_MapRGBA(s->format, 220, 30, 30, 255) : SDL_MapRGBA(s->format, 30, 30, 220, 255))
                                 : (y < n / 2 ? SDL_MapRGBA(s->format, 30, 200, 30, 255) : SDL_MapRGBA(s->format, 255, 255, 255, 128));
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = c;
        }
    return rt::detail::TextureAccess::adopt(s, "quadrants");
}

class DrawPaths : public RenderFixture {
protected:
    void TearDown() override {
        rt::RenderSystem::setRectanglePath(true);
        RenderFixture::TearDown();
    }
    std::vector<Uint8> pixels() const {
        auto* p = static_cast<const Uint8*>(surface->pixels);
        return {p, p + surface->pitch * surface->h};
    }
    rt::SpriteRenderer* addSprite(const std::shared_ptr<rt::Sprite>& sp, rt::Vec3 pos, float scale) {
        rt::Object* o = scene->createObject("sprite");
        o->transform().setLocalPosition(pos);
        o->transform().setLocalScale({scale, scale, 1});
        auto* r = o->addComponent<rt::SpriteRenderer>();
        r->sprite = sp;
        return r;
    }
};

TEST_F(DrawPaths, RectanglesAndTrianglesDrawTheSamePicture) {
    addCamera({0.2f, 0.25f, 0.3f, 1});
    const float ppu = H / (2 * S);  // one texel per pixel at scale 1
    auto tex = quadrants(32);
    auto sp = rt::Sprite::create(tex, {0, 0, 32, 32}, {0.5f, 0.5f}, ppu, "quadrants");
    addSprite(sp, {-0.5f, 1.0f, 0}, 1);                                   // as it is
    addSprite(sp, {0.3f, 0.9f, 0}, 2.5f)->flipX = true;                   // larger, mirrored
    auto* small = addSprite(sp, {-0.5f, 0.3f, 0}, 0.6f);                 // smaller, tinted
    small->color = {1, 0.5f, 0.5f, 0.6f};
    addSprite(sp, {0.4f, 0.1f, 0}, 1.7f)->flipY = true;                   // upside down
    addSprite(sp, {0.6f, -0.5f, 0}, 1)->color = {0.4f, 0.9f, 1, 1};      // as it is, tinted
    addSprite(sp, {-0.2f, -0.6f, 0}, -1.3f);                              // negative scale
    rt::Object* panel = scene->createObject("panel");
    panel->transform().setLocalPosition({0.1f, -1.0f, 0});
    panel->transform().setLocalScale({0.01f, 0.01f, 1});
    auto* img = panel->addComponent<rt::UiImage>();
    img->size = {90, 30};
    img->color = {0.9f, 0.6f, 0.1f, 0.7f};

    draw();
    auto rects = rt::RenderSystem::lastFrameStats();
    std::vector<Uint8> blit = pixels();
    // Drawn again, the scaled, mirrored and tinted sprites come from copies kept scaled and
    // tinted: the same pixels.
    EXPECT_EQ(rt::detail::scaledCopyCount(), 0u);
    draw();
    EXPECT_EQ(rt::detail::scaledCopyCount(), 5u);
    std::vector<Uint8> again = pixels();
    int worst = 0;
    for (size_t i = 0; i < blit.size(); ++i) worst = std::max(worst, std::abs(again[i] - blit[i]));
    EXPECT_LE(worst, 2);  // rounding of the blend, and of a tint's alpha taken before it
    rt::RenderSystem::setRectanglePath(false);
    draw();
    auto tris = rt::RenderSystem::lastFrameStats();
    std::vector<Uint8> tri = pixels();

    EXPECT_EQ(rects.copyCalls, 7);
    EXPECT_EQ(rects.geometryCalls, 0);
    EXPECT_EQ(tris.copyCalls, 0);
    EXPECT_GT(tris.geometryCalls, 0);
    // The triangle filler samples the nearest texel, the copies filter: colours differ along
    // the quadrants' edges and the quads' borders only.
    long differing = 0, drawn = 0;
    for (size_t i = 0; i + 3 < blit.size(); i += 4) {
        int d = std::abs(blit[i] - tri[i]) + std::abs(blit[i + 1] - tri[i + 1]) + std::abs(blit[i + 2] - tri[i + 2]);
        if (d > 60) ++differing;
        if (tri[i] != 51 || tri[i + 1] != 64 || tri[i + 2] != 77) ++drawn;
    }
    EXPECT_GT(drawn, 8000);
    EXPECT_LT(differing, drawn / 25) << differing << " of " << drawn << " drawn pixels differ";
}

// A 960 x 480 texture over 1080 x 520 pixels and more made SDL's software triangle filler
// overflow and crash. Cut into pieces it draws, straight or turned.
TEST_F(DrawPaths, QuadsTooBigForTheTriangleFillerAreCut) {
    addCamera();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 960, 480, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 160, 90, 255));
    auto sp = rt::Sprite::create(rt::detail::TextureAccess::adopt(s, "wide"), {0, 0, 960, 480}, {0.5f, 0.5f}, 100, "wide");
    auto* r = addSprite(sp, {0, 0, 0}, 2.5f);  // 4000 x 2000 pixels
    rt::RenderSystem::setRectanglePath(false);
    draw();
    EXPECT_TRUE(rtest::near(probe(0, 0), {40, 160, 90}));
    EXPECT_TRUE(rtest::near(probe(0.7f, 1.3f), {40, 160, 90}));
    r->object()->transform().setLocalRotation(30);
    rt::RenderSystem::setRectanglePath(true);
    draw();
    EXPECT_GT(rt::RenderSystem::lastFrameStats().geometryCalls, 0);
    EXPECT_TRUE(rtest::near(probe(0, 0), {40, 160, 90}));
    EXPECT_TRUE(rtest::near(probe(-0.7f, -1.3f), {40, 160, 90}));
}

}  // namespace
