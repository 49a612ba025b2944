// The outline effect's exact pixels over a busy picture: soft-edged shapes of every colour
// index overlapping, mirrored, turned, scaled, cut by the screen's edges and half erased,
// with the line's settings varied. Each frame is held to the picture that the composite
// drew when it worked the whole buffer out pixel by pixel (a digest of its RGB bytes), so a
// faster composite must draw the very same pixels. With HOLDLINE_TEST_SHOTS set, a differing
// frame is saved to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/render/RenderSystem.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "runtime/render_fixture.h"
#include "scene/OutlineCompositor.h"
#include "strings/Outline.h"

namespace {

// A disc (or a ring with a hole) whose alpha falls off over its last pixels, so its edge
// crosses the buffer's cut-off between texels.
std::shared_ptr<rt::Texture> softDisc(int size, float hole) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint8*>(s->pixels);
    const float c = (static_cast<float>(size) - 1) * 0.5f, r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
            float a = std::clamp((r - d) / 4.f, 0.f, 1.f);
            if (hole > 0) a = std::min(a, std::clamp((d - hole) / 3.f, 0.f, 1.f));
            Uint8* p = px + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(40 + x * 200 / size), p[1] = static_cast<Uint8>(200 - y * 150 / size), p[2] = 90;
            p[3] = static_cast<Uint8>(std::lround(a * 255));
        }
    return rt::detail::TextureAccess::adopt(s, "disc");
}

std::uint64_t digest(const SDL_Surface* s) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w * 4; ++x)
            if (x % 4 != 3) h = (h ^ row[x]) * 1099511628211ull;
    }
    return h;
}

class OutlinePixels : public rtest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        rt::Layers::setName(8, std::string(strings::outline::outlineLayer));
        cam = addCamera({0.1f, 0.15f, 0.2f, 1});
        fx = cam->object()->addComponent<OutlineCompositor>();
        auto disc = rt::Sprite::create(softDisc(48, 0), {0, 0, 48, 48}, {0.5f, 0.5f}, 100, "disc");
        auto ring = rt::Sprite::create(softDisc(64, 18), {0, 0, 64, 64}, {0.3f, 0.6f}, 100, "ring");
        struct Shape {
            float x, y, scale, turn;
            bool ring, mirror;
            int index;  // -1: drawn, not outlined
        };
        const Shape shapes[] = {
            {-0.55f, 0.9f, 1.3f, 0, false, false, 0},  {-0.35f, 0.8f, 1.1f, 0, true, true, 1},
            {0.2f, 0.95f, 0.7f, 30, false, false, 2},  {0.75f, 0.3f, 1.6f, 0, true, false, 0},  // over the right edge
            {-0.78f, -0.1f, 1.0f, 0, false, true, 1}, // over the left edge
            {0.0f, -1.35f, 1.2f, 0, true, false, 2},   // over the bottom edge
            {0.1f, 1.4f, 0.9f, 0, false, false, 7},    // over the top edge
            {-0.1f, -0.2f, 2.1f, 45, true, false, 1},  {0.15f, -0.35f, 0.55f, 0, false, false, 0},
            {0.4f, -0.7f, 1.0f, 0, false, false, -1}, {0.5f, -0.75f, 0.8f, 10, true, true, 2},
            {-0.5f, -0.9f, 0.33f, 0, false, false, 0}, {-0.45f, -0.92f, 0.29f, 0, false, false, 1},
        };
        for (const Shape& sh : shapes) {
            rt::Object* o = scene->createObject("Shape");
            o->transform().setLocalPosition({sh.x, sh.y, 0});
            o->transform().setLocalScale({sh.scale, sh.scale, 1});
            o->transform().setLocalRotation(sh.turn);
            auto* r = o->addComponent<rt::SpriteRenderer>();
            r->sprite = sh.ring ? ring : disc;
            r->flipX = sh.mirror;
            objects.push_back(o);
            if (std::abs(sh.x) + 0.35f * sh.scale > 0.78f || std::abs(sh.y) + 0.35f * sh.scale > 1.4f) atEdges.push_back(o);
            if (sh.index < 0) continue;
            fx->outlineRenderers.emplace_back(r);
            fx->outlineRendererColors.push_back(sh.index);
        }
        // A half-transparent panel in front, erasing the lines behind it.
        rt::Object* o = scene->createObject("Panel");
        o->transform().setLocalPosition({0.35f, 0.05f, 0});
        o->transform().setLocalScale({0.01f, 0.01f, 1});
        auto* panel = o->addComponent<rt::UiImage>();
        panel->size = {30, 45};
        panel->color = {0.9f, 0.9f, 1, 0.6f};
        panel->sortingOrder = 5;
        fx->eraseRenderers.emplace_back(panel);
    }
    void TearDown() override {
        rt::RenderSystem::setChannelBuffers(true);
        rt::RenderSystem::setDrawBands(0);
        RenderFixture::TearDown();
    }
    // How a frame is drawn: by SDL; in bands on one thread (the machine's count for a frame
    // this light); and in five bands drawn while the list is recorded, the lines then worked
    // out by the threads that wait for it or by the bands that need them (from the second
    // frame of a setting on, ahead of the composite).
    struct How {
        bool inBands;
        int bands;
    };
    static constexpr How kHows[] = {{false, 0}, {true, 0}, {true, 5}};
    void drawAs(const How& h) {
        drawFrameInBands(h.inBands);
        rt::RenderSystem::setDrawBands(h.bands);
    }
    // The frame drawn by SDL alone, or in bands straight onto the surface (as the game draws
    // it): the lines are then blended into the frame's pixels without SDL.
    void drawFrameInBands(bool inBands) {
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
    }
    void setLines(float thickness, float intensity, bool flip, bool dark) {
        fx->lineThickness = thickness;
        fx->lineIntensity = intensity;
        fx->lineColor0 = {1, 0.8f, 0, 1};
        fx->lineColor1 = {0, 1, 0.5f, 0.75f};
        fx->lineColor2 = {0.6f, 0.2f, 1, 1};
        fx->flipY = flip;
        fx->darkOutlines = dark;
    }
    // Moves every shape by (dx, dy), so what the buffer held before is gone.
    void shift(float dx, float dy) {
        for (rt::Object* o : objects) {
            rt::Vec3 p = o->transform().localPosition();
            o->transform().setLocalPosition({p.x + dx, p.y + dy, 0});
        }
    }
    rt::Camera* cam = nullptr;
    OutlineCompositor* fx = nullptr;
    std::vector<rt::Object*> objects;
    std::vector<rt::Object*> atEdges;  // the shapes that reach past the screen's edges
};

TEST_F(OutlinePixels, EveryPixelAsTheWholeBufferWorkedOutGivesIt) {
    if (window) GTEST_SKIP() << "the digests are of the software renderer's pixels";
    struct Case {
        const char* what;
        float thickness, intensity;
        bool flip, dark;
        bool gathered;  // the shapes at the edges gone: only the middle of the screen drawn on
        std::uint64_t first, moved;
    };
    const Case cases[] = {
        {"as the scene sets it", 4, 0.5f, false, false, false, 0xe46c1a90418a7135ull, 0x98c3d2b1ad79781dull},
        {"thick and full", 12, 1, false, false, false, 0xbf4a290d8f41e7f3ull, 0x97956f5d206aecd9ull},
        {"thin and faint", 1, 0.2f, false, false, false, 0xa4e418dc614ff15dull, 0xc4a4c963227ea90eull},
        {"beyond the longest reach", 200, 0.8f, false, false, false, 0xc7aab1b81effadedull, 0x4e50ae71f1a15641ull},
        {"read upside down", 6, 0.7f, true, false, false, 0xd4cdcc68a603b4b7ull, 0x4c2972c791383f98ull},
        {"dark", 5, 0.9f, false, true, false, 0xeab3cc310344aa2bull, 0x59f410a23e601102ull},
        {"gathered in the middle", 4, 0.5f, false, false, true, 0x0ee68f7b85847b39ull, 0xae867cd2f170ade2ull},
        {"gathered, upside down and thick", 9, 1, true, false, true, 0x4e3f8d722cd02aebull, 0xeb64ffb8c018d860ull},
    };
    for (const How& h : kHows) {
        const bool inBands = h.inBands;
        drawAs(h);
        const std::string how = !inBands ? " (SDL)" : h.bands ? " (in 5 bands)" : " (in bands)";
        for (const Case& c : cases) {
            setLines(c.thickness, c.intensity, c.flip, c.dark);
            for (rt::Object* o : atEdges) o->setActive(!c.gathered);
            frame();
            const std::uint64_t first = digest(surface);
            shift(0.07f, -0.13f);
            frame();
            const std::uint64_t moved = digest(surface);
            shift(-0.07f, 0.13f);
            EXPECT_EQ(first, c.first) << c.what << how << std::hex << ": 0x" << first;
            EXPECT_EQ(moved, c.moved) << c.what << how << ", moved" << std::hex << ": 0x" << moved;
            if (const char* dir = std::getenv("HOLDLINE_TEST_SHOTS"); dir && (first != c.first || moved != c.moved))
                rt::RenderSystem::saveScreenshot(std::string(dir) + "/outline_pixels_" + std::to_string(&c - cases) +
                                                 (inBands ? "_bands" + std::to_string(h.bands) : "") + ".png");
        }
    }
}

// Without the turned shapes (drawn as triangles, which the buffer's pass cannot keep as
// channel numbers), the buffer's pass keeps its shapes as channel numbers, and the picture
// is the one drawn when the buffer is drawn and read back as pixels: each setting, each
// shape moved, drawn by SDL and in bands.
TEST_F(OutlinePixels, ShapesKeptAsChannelNumbersDrawTheSamePictureAsTheBuffersPixels) {
    if (window) GTEST_SKIP() << "the software renderer's pixels";
    for (rt::Object* o : objects)
        if (o->transform().localRotation() != 0) o->setActive(false);
    struct Case {
        float thickness, intensity;
        bool flip, dark;
        float dx, dy;
    };
    const Case cases[] = {
        {4, 0.5f, false, false, 0, 0}, {12, 1, false, false, 0.07f, -0.13f}, {1, 0.2f, false, false, -0.3f, 0.2f},
        {200, 0.8f, false, false, 0, 0}, {6, 0.7f, true, false, 0.05f, 0.4f}, {5, 0.9f, false, true, 0, -0.6f},
        {6, 0.7f, true, false, 0, 1.1f},  // upside down, the shapes all in the upper part of the screen
    };
    for (const How& h : kHows) {
        const bool inBands = h.inBands;
        drawAs(h);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "thickness " << c.thickness << (c.flip ? ", upside down" : "")
                                            << (c.dark ? ", dark" : "") << (inBands ? ", in bands " : ", SDL")
                                            << (inBands ? std::to_string(h.bands) : ""));
            setLines(c.thickness, c.intensity, c.flip, c.dark);
            shift(c.dx, c.dy);
            // The first frames make the sprites' and silhouettes' copies: from the third on,
            // all are kept, and each frame is drawn from them.
            rt::RenderSystem::setChannelBuffers(false);
            for (int i = 0; i < 3; ++i) frame();
            const std::uint64_t asPixels = digest(surface);
            EXPECT_EQ(rt::RenderSystem::lastFrameStats().channelPasses, 0);
            rt::RenderSystem::setChannelBuffers(true);
            for (int i = 0; i < 3; ++i) {  // the first with lines worked out for the last setting
                frame();
                EXPECT_EQ(rt::RenderSystem::lastFrameStats().channelPasses, 1);
                EXPECT_EQ(digest(surface), asPixels) << "frame " << i;
            }
            shift(-c.dx, -c.dy);
        }
    }
}

// With the turned shapes the buffer's pass cannot keep its shapes as channel numbers: it is
// drawn the usual way, each renderer counted once, for the picture of the buffer's pixels.
TEST_F(OutlinePixels, APassWithTurnedShapesIsDrawnAsPixelsOnce) {
    if (window) GTEST_SKIP() << "the software renderer's pixels";
    setLines(4, 0.5f, false, false);
    rt::RenderSystem::setChannelBuffers(false);
    for (int i = 0; i < 3; ++i) frame();
    const std::uint64_t asPixels = digest(surface);
    const int drawn = rt::RenderSystem::lastFrameStats().renderersDrawn;
    rt::RenderSystem::setChannelBuffers(true);
    // Now and then a frame tries to keep them again (after 1, 2, 4 .. frames): every frame is
    // the same.
    for (int i = 0; i < 8; ++i) {
        frame();
        EXPECT_EQ(rt::RenderSystem::lastFrameStats().channelPasses, 0) << "frame " << i;
        EXPECT_EQ(rt::RenderSystem::lastFrameStats().renderersDrawn, drawn) << "frame " << i;
        EXPECT_EQ(digest(surface), asPixels) << "frame " << i;
    }
}

// On a frame whose bytes lie in another order than the overlay's (ARGB, a window's usual
// format), the lines blended straight into the frame drawn in bands are the very bytes SDL
// blends when it draws the frame alone: each setting, with the turned shapes and without.
TEST_F(OutlinePixels, LinesBlendedIntoAnArgbFrameAreSdlsOwn) {
    if (window) GTEST_SKIP() << "the software renderer's pixels";
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(argb);
    ASSERT_NE(soft, nullptr) << SDL_GetError();
    auto drawn = [&](bool inBands) {
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(soft, inBands ? argb : nullptr);
        for (int i = 0; i < 3; ++i) frame();
        SDL_RenderFlush(soft);
        const auto* px = static_cast<const Uint8*>(argb->pixels);
        return std::vector<Uint8>(px, px + static_cast<size_t>(argb->pitch) * H);
    };
    const struct {
        float thickness, intensity;
        bool dark;
    } cases[] = {{4, 0.5f, false}, {12, 1, false}, {3, 0.2f, false}, {5, 0.9f, true}};
    for (bool turned : {true, false}) {
        for (rt::Object* o : objects)
            if (o->transform().localRotation() != 0) o->setActive(turned);
        for (const auto& c : cases) {
            setLines(c.thickness, c.intensity, false, c.dark);
            EXPECT_TRUE(drawn(true) == drawn(false))
                << "thickness " << c.thickness << (c.dark ? ", dark" : "") << (turned ? ", turned shapes" : "");
        }
    }
    rt::RenderSystem::shutdown();
    rt::RenderSystem::init(renderer);
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(argb);
}


// Two outlined squares of different colour indexes, the later one drawn over part of the
// earlier one: the cells they share are the later one's, so a pixel just above the shared
// part, whose first coloured sample lies straight below it in there, takes the later one's
// line colour, whichever bits of the channel numbers the two have. By SDL and in bands.
class OverlappingOutlines : public rtest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        rt::Layers::setName(8, std::string(strings::outline::outlineLayer));
        cam = addCamera({0, 0, 0, 1});
        fx = cam->object()->addComponent<OutlineCompositor>();
        // A reach of 3 pixels both ways on this 480-row screen: 6.25 / 1000 x 480.
        fx->lineThickness = 6.25f;
        fx->lineIntensity = 1;
        fx->lineColor0 = {1, 0, 0, 1};
        fx->lineColor1 = {0, 1, 0, 1};
        fx->lineColor2 = {0, 0, 1, 1};
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
        square = rt::Sprite::create(rt::detail::TextureAccess::adopt(s, "square"), {0, 0, 20, 20}, {0.5f, 0.5f}, 100,
                                    "square");
    }
    // A square 0.2 world units wide centred at (x, 0), outlined in colour `index`.
    void add(float x, int index, int order) {
        rt::Object* o = scene->createObject("Square");
        o->transform().setLocalPosition({x, 0, 0});
        auto* r = o->addComponent<rt::SpriteRenderer>();
        r->sprite = square;
        r->sortingOrder = order;
        fx->outlineRenderers.emplace_back(r);
        fx->outlineRendererColors.push_back(index);
    }
    rt::Camera* cam = nullptr;
    OutlineCompositor* fx = nullptr;
    std::shared_ptr<rt::Sprite> square;
};

TEST_F(OverlappingOutlines, TheLaterDrawnShapeGivesTheLineAboveWhereTheyOverlap) {
    if (window) GTEST_SKIP() << "the software renderer's pixels";
    struct Case {
        int first, later;
        rtest::Rgb above;
    };
    // Channel numbers: colour 0 is 1, colour 1 is 2, colour 2 is 3.
    const Case cases[] = {{2, 0, {255, 0, 0}}, {0, 1, {0, 255, 0}}, {1, 2, {0, 0, 255}}, {2, 1, {0, 255, 0}}};
    for (bool inBands : {false, true}) {
        rt::RenderSystem::shutdown();
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
        for (const Case& c : cases) {
            for (auto& r : fx->outlineRenderers) scene->destroyImmediate(r.get()->object());
            fx->outlineRenderers.clear();
            fx->outlineRendererColors.clear();
            // The earlier one spans x -0.2 .. 0, the later one -0.05 .. 0.15: they share -0.05 .. 0.
            add(-0.1f, c.first, 0);
            add(0.05f, c.later, 1);
            // The kept copies and their silhouettes are made in the first frames.
            for (int i = 0; i < 3; ++i) frame();
            const rt::Vec2 top = toPixel(-0.025f, 0.1f);
            const int x = static_cast<int>(top.x), y = static_cast<int>(std::floor(top.y)) - 2;
            EXPECT_EQ(pixelAt(x, y), c.above) << "colour " << c.later << " over colour " << c.first
                                              << (inBands ? ", in bands" : ", by SDL");
            EXPECT_EQ(pixelAt(x, y - 3), (rtest::Rgb{0, 0, 0})) << "beyond the reach";
        }
    }
}

}  // namespace

// Drawn in bands, a frame is drawn again only on the rows whose drawing changed. The lines
// are drawn with the frame's list, and their rows count as changed in every frame: lines over
// most of the screen leave each frame with them, and the one after, to be drawn whole; lines
// around two small shapes low on the screen are drawn by rows; with the lists empty the effect
// leaves the frame to be drawn by rows (a still frame then draws and shows no row). Frame by
// frame, the bytes are those of the same frames drawn whole.
TEST_F(OutlinePixels, FramesDrawnOnlyWhereTheyChangedHoldTheBytesOfWholeFrames) {
    if (window) GTEST_SKIP() << "only the software frame is drawn by rows";
    // The turned shapes are drawn by SDL (as triangles), which leaves every frame to be drawn whole.
    for (rt::Object* o : objects)
        if (o->transform().localRotation() != 0) o->setActive(false);
    setLines(5, 0.8f, false, false);
    const auto outlined = fx->outlineRenderers;
    const auto colours = fx->outlineRendererColors;
    const auto erased = fx->eraseRenderers;
    enum Shows { Whole, NoRow, SomeRows };
    struct Shown {
        std::string what;
        Shows expected;
        std::vector<Uint8> bytes;
        bool byRows;
        int rows;
    };
    auto play = [&](bool byRows) {
        drawFrameInBands(true);
        SDL_FillRect(surface, nullptr, 0);
        rt::RenderSystem::setChangedRowsOnly(byRows);
        std::vector<Shown> out;
        auto lines = [&](bool on) {
            fx->outlineRenderers = on ? outlined : decltype(outlined){};
            fx->outlineRendererColors = colours;
            fx->eraseRenderers = on ? erased : decltype(erased){};
        };
        auto step = [&](const std::string& what, Shows expected) {
            frame();
            std::vector<std::pair<int, int>> rows;
            Shown s{what, expected, {}, rt::RenderSystem::rowsToShow(rows), 0};
            for (const auto& r : rows) s.rows += r.second - r.first;
            const auto* px = static_cast<const Uint8*>(surface->pixels);
            s.bytes.assign(px, px + static_cast<size_t>(surface->pitch) * H);
            out.push_back(std::move(s));
        };
        lines(true);
        step("lines", Whole);
        step("lines again", Whole);
        lines(false);
        step("the lists emptied (the lines drawn last frame gone)", Whole);
        step("still, with empty lists", NoRow);
        step("still again", NoRow);
        rt::Object* small = objects[11];  // a small shape low on the screen
        const rt::Vec3 at = small->transform().localPosition();
        small->transform().setLocalPosition({at.x + 0.05f, at.y, 0});
        step("a shape moved, with empty lists", SomeRows);
        lines(true);
        step("lines back on a still picture", Whole);
        step("lines back, still", Whole);
        small->transform().setLocalPosition(at);
        step("the shape moved back, with lines", Whole);
        lines(false);
        step("the lists emptied again", Whole);
        step("still after them", NoRow);
        fx->outlineRenderers = {objects[11]->getComponent<rt::Renderer>(), objects[12]->getComponent<rt::Renderer>()};
        fx->outlineRendererColors = {0, 1};
        step("lines around two small shapes", SomeRows);
        step("the two lines again", SomeRows);
        lines(false);
        step("their lines gone", SomeRows);
        step("still without them", NoRow);
        rt::RenderSystem::setChangedRowsOnly(true);
        return out;
    };
    const std::vector<Shown> byRows = play(true);
    const std::vector<Shown> whole = play(false);
    ASSERT_EQ(byRows.size(), whole.size());
    for (size_t k = 0; k < byRows.size(); ++k) {
        const Shown& f = byRows[k];
        SCOPED_TRACE(f.what);
        EXPECT_FALSE(whole[k].byRows);
        EXPECT_TRUE(f.bytes == whole[k].bytes) << "the frame differs from the frame drawn whole";
        EXPECT_EQ(f.byRows, f.expected != Whole) << "shown by rows: " << f.byRows;
        if (f.byRows) {
            if (f.expected == NoRow) EXPECT_EQ(f.rows, 0);
            else EXPECT_GT(f.rows, 0);
        }
    }
}
