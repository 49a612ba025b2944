// What the cameras put on screen, checked by pixel probes on a headless software renderer:
// placement, colour, draw order, text, clipping, camera settings and the screenshot.
#include <gtest/gtest.h>

#include <climits>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"
#include "runtime/render/detail/Text.h"

namespace {

using rtest::near;
using rtest::Rgb;

class RenderFrame : public rtest::RenderFixture {
protected:
    void loadFixture() {
        std::ifstream in(std::string(HOLDLINE_SOURCE_DIR) + "/tests/runtime/fixtures/render_scene.json");
        ASSERT_TRUE(in.good());
        auto j = nlohmann::json::parse(in);
        ASSERT_TRUE(scene->loadScene(j, "render_scene.json"));
        EXPECT_EQ(rt::Log::errorCount(), 0u);
    }
    // Pixels in a world rectangle brighter than `level` in every channel.
    int brightPixels(float x0, float y0, float x1, float y1, int level = 200) const {
        rt::Vec2 a = toPixel(x0, y1), b = toPixel(x1, y0);
        int n = 0;
        for (int y = std::max(0, int(a.y)); y < std::min(H, int(b.y)); ++y)
            for (int x = std::max(0, int(a.x)); x < std::min(W, int(b.x)); ++x) {
                Rgb c = pixelAt(x, y);
                if (c.r > level && c.g > level && c.b > level) ++n;
            }
        return n;
    }
};

const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

TEST_F(RenderFrame, FixtureSceneShowsColoursOrderTextAndClipping) {
    loadFixture();
    frame();
    // A solid image at its place, and nothing beside it.
    EXPECT_EQ(probe(-0.6f, 0.8f), kRed);
    EXPECT_EQ(probe(-0.6f, 0.8f + 0.25f), kBlack);
    // "Over" (UI layer) covers "Under" (Default layer, higher order, created later).
    EXPECT_EQ(probe(0.5f, 0.8f), kBlue);
    EXPECT_EQ(probe(0.7f, 0.8f), kGreen);
    // The label's glyphs are there; an empty band above them is not lit.
    EXPECT_GT(brightPixels(-0.6f, 0.05f, 0.6f, 0.35f), 200);
    EXPECT_EQ(brightPixels(-0.6f, 0.45f, 0.6f, 0.6f), 0);
    // The scroll view (world y -0.9 .. -0.3) shows the first row and clips the rest.
    EXPECT_EQ(probe(0, -0.45f), (Rgb{255, 255, 0}));
    EXPECT_EQ(probe(0, -0.85f), (Rgb{0, 255, 255}));
    EXPECT_EQ(probe(0, -1.0f), kBlack);   // row 1 below the view's edge
    EXPECT_EQ(probe(0, -1.3f), kBlack);   // row 2 wholly outside
}

TEST_F(RenderFrame, ScreenshotHoldsTheLastFrame) {
    loadFixture();
    frame();
    auto dir = std::filesystem::temp_directory_path() / ("holdline_shot_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(rt::RenderSystem::saveScreenshot((dir / "shot.png").string()));
    std::string oldRoot = rt::Resources::root();
    rt::Resources::setRoot(dir.string());
    auto tex = rt::Resources::loadTexture("shot");
    rt::Resources::setRoot(oldRoot);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->width(), W);
    ASSERT_EQ(tex->height(), H);
    SDL_Surface* s = rt::detail::TextureAccess::surface(*tex);
    rt::Vec2 p = toPixel(-0.6f, 0.8f);
    auto* px = static_cast<const Uint8*>(s->pixels) + int(p.y) * s->pitch + int(p.x) * 4;
    EXPECT_EQ((Rgb{px[0], px[1], px[2]}), kRed);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(rt::RenderSystem::saveScreenshot("/nonexistent-dir/x/shot.png"));
}

// Two overlapping solid images, A (red) created before B (green); the table gives each one's
// sorting layer, order in layer and z, and the colour seen where they overlap.
struct OrderCase {
    const char* what;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    Rgb front;
};

class DrawOrder : public rtest::RenderFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawOrder, OverlapShowsTheFrontOne) {
    const OrderCase& c = GetParam();
    addCamera();
    auto make = [&](const char* name, const char* layer, int order, float z, rt::Color col, float x) {
        rt::Object* o = scene->createObject(name);
        o->transform().setLocalPosition({x, 0, z});
        o->transform().setLocalScale({0.01f, 0.01f, 1});
        auto* img = o->addComponent<rt::UiImage>();
        img->size = {40, 40};
        img->color = col;
        img->sortingLayer = layer;
        img->sortingOrder = order;
        return img;
    };
    auto* a = make("A", c.layerA, c.orderA, c.zA, {1, 0, 0, 1}, -0.1f);
    auto* b = make("B", c.layerB, c.orderB, c.zB, {0, 1, 0, 1}, 0.1f);
    draw();
    EXPECT_EQ(probe(0, 0), c.front) << c.what;
    EXPECT_EQ(probe(-0.25f, 0), kRed) << c.what;
    EXPECT_EQ(probe(0.25f, 0), kGreen) << c.what;
    // The same order for hit tests and anything else that asks.
    EXPECT_EQ(rt::Renderer::drawsBefore(*a, *b), c.front == kGreen) << c.what;
    EXPECT_EQ(rt::Renderer::drawsBefore(*b, *a), c.front == kRed) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(OrderCase{"higher sorting layer wins over order", "UI", 0, 0, "World", 99, 0, {255, 0, 0}},
                      OrderCase{"higher order in the same layer", "World", 2, 0, "World", 1, 0, {255, 0, 0}},
                      OrderCase{"order beats z", "World", -1, -5, "World", 0, 5, {0, 255, 0}},
                      OrderCase{"nearer z in front though created first", "UI", 3, 1, "UI", 3, 5, {255, 0, 0}},
                      OrderCase{"all equal: later created in front", "Default", 0, 0, "Default", 0, 0, {0, 255, 0}},
                      OrderCase{"unknown layer counts as the first", "Nope", 0, 0, "World", 0, 0, {0, 255, 0}},
                      OrderCase{"a negative order is behind a positive one", "World", 2, 0, "World", -3, 0, {255, 0, 0}},
                      OrderCase{"the lowest order is behind the highest", "World", INT_MIN, 0, "World", INT_MAX, 0,
                                {0, 255, 0}},
                      OrderCase{"a negative z is nearer than a positive one", "World", 0, -2, "World", 0, 3, {255, 0, 0}},
                      OrderCase{"of two negative z the lower is nearer", "World", 0, -1, "World", 0, -4, {0, 255, 0}},
                      OrderCase{"z -0 and 0 are one depth: later created in front", "World", 0, -0.f, "World", 0, 0.f,
                                {0, 255, 0}}));

// Equal in layer, order and z: the one created later is in front, whatever the scene's
// order of the objects; two images of one object are drawn in the order they were added.
TEST_F(RenderFrame, TiesGoByCreationThenByComponentOrder) {
    addCamera();
    auto image = [&](rt::Object* o, rt::Color col) {
        auto* img = o->addComponent<rt::UiImage>();
        img->size = {40, 40};
        img->color = col;
        return img;
    };
    auto object = [&](const char* name, float x) {
        rt::Object* o = scene->createObject(name);
        o->transform().setLocalPosition({x, 0, 0});
        o->transform().setLocalScale({0.01f, 0.01f, 1});
        return o;
    };
    rt::Object* first = object("First", -0.1f);
    rt::Object* second = object("Second", 0.1f);
    image(first, {1, 0, 0, 1});
    image(second, {0, 1, 0, 1});
    second->setSiblingIndex(0);  // walked first, created second
    rt::Object* both = object("Both", 0.8f);
    image(both, {0, 0, 1, 1});
    image(both, {1, 0, 0, 1});
    draw();
    EXPECT_EQ(probe(0, 0), kGreen);
    EXPECT_EQ(probe(0.8f, 0), kRed);
}

// Tint and alpha reach the GPU as vertex colours clamped to [0, 1] (NaN as 0).
TEST_F(RenderFrame, VertexColoursAreClamped) {
    struct Case {
        rt::Color tint;
        Rgb seen;
    } cases[] = {
        {{2, -1, 0.5f, 1}, {255, 0, 128}},
        {{1, 0, 0, 7}, {255, 0, 0}},                       // alpha above 1 is opaque, not overflowing
        {{0, 0, 1, -3}, {0, 0, 0}},                        // negative alpha draws nothing
        {{std::nanf(""), 1, 0, 1}, {0, 255, 0}},
    };
    addCamera();
    auto tex = solidTexture(20, 20, 255, 255, 255);
    auto sprite = rt::Sprite::create(tex, {0, 0, 20, 20}, {0.5f, 0.5f}, 100, "white");
    std::vector<rt::SpriteRenderer*> srs;
    for (int i = 0; i < 4; ++i) {
        rt::Object* o = scene->createObject("S");
        o->transform().setLocalPosition({-0.6f + 0.4f * i, 0, 0});
        o->transform().setLocalScale({1.5f, 1.5f, 1});
        auto* sr = o->addComponent<rt::SpriteRenderer>();
        sr->sprite = sprite;
        sr->color = cases[i].tint;
    }
    draw();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(probe(-0.6f + 0.4f * i, 0), cases[i].seen, 1)) << i << " " << probe(-0.6f + 0.4f * i, 0);
    EXPECT_EQ((rt::Color{std::nanf(""), 2, -2, 0.5f}.clamped()), (rt::Color{0, 1, 0, 0.5f}));
}

TEST_F(RenderFrame, SpriteSizePivotAndFlip) {
    addCamera();
    // 40 x 20 pixels, left half red and right half blue, pivot at the lower left corner.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    auto tex = rt::detail::TextureAccess::adopt(s, "halves");
    auto sprite = rt::Sprite::create(tex, {0, 0, 40, 20}, {0, 0}, 100, "halves");
    rt::Object* o = scene->createObject("S");
    o->transform().setLocalPosition({0, 0, 0});
    o->transform().setLocalScale({2, 2, 1});  // 0.8 x 0.4 world units from (0, 0)
    auto* sr = o->addComponent<rt::SpriteRenderer>();
    sr->sprite = sprite;
    draw();
    EXPECT_EQ(probe(0.2f, 0.2f), kRed);
    EXPECT_EQ(probe(0.6f, 0.2f), kBlue);
    EXPECT_EQ(probe(0.9f, 0.2f), kBlack);
    EXPECT_EQ(probe(-0.1f, 0.2f), kBlack);
    EXPECT_EQ(probe(0.2f, 0.45f), kBlack);
    sr->flipX = true;
    draw();
    EXPECT_EQ(probe(0.2f, 0.2f), kBlue);
    EXPECT_EQ(probe(0.6f, 0.2f), kRed);
}

// A camera that sees only a layer nothing has been on yet draws nothing but its background;
// an object a template puts on that layer (by name or by number) is then seen by it.
TEST_F(RenderFrame, ACameraOfOneLayerSeesWhatATemplatePutsOnIt) {
    rt::Camera* cam = addCamera({0, 0, 1, 1});
    rt::Layers::setName(9, "Tinted");
    const struct {
        const char* layer;
        int number;
    } cases[] = {{R"("Tinted")", 9}, {"10", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        cam->cullingMask = 1u << c.number;
        draw();
        EXPECT_EQ(probe(0, 0), kBlue);
        rt::Object* o = scene->instantiate(nlohmann::json::parse(std::string(R"({"name": "Box", "layer": )") + c.layer +
                                                                 R"(, "scale": [0.01, 0.01], "components": [
            {"type": "UiImage", "size": [50, 50], "color": [1, 0, 0, 1]}]})"));
        ASSERT_NE(o, nullptr);
        draw();
        EXPECT_EQ(probe(0, 0), kRed);
        EXPECT_EQ(probe(0.5f, 0.5f), kBlue);
        scene->destroyImmediate(o);
    }
}

TEST_F(RenderFrame, CullingMaskAndDisabledCameras) {
    rt::Camera* cam = addCamera({0, 0, 0, 1});
    rt::Layers::setName(8, "Outline");
    rt::Object* o = scene->createObject("Box");
    o->setLayer(8);
    o->transform().setLocalScale({0.01f, 0.01f, 1});
    auto* img = o->addComponent<rt::UiImage>();
    img->size = {50, 50};
    img->color = {1, 0, 0, 1};
    cam->cullingMask = ~(1u << 8);
    draw();
    EXPECT_EQ(probe(0, 0), kBlack);
    cam->cullingMask = 1u << 8;
    cam->backgroundColor = {0, 0, 1, 1};
    draw();
    EXPECT_EQ(probe(0, 0), kRed);
    EXPECT_EQ(probe(0.5f, 0.5f), kBlue);
    // A disabled camera draws only on request, into its target texture.
    rt::Object* hidden = scene->createObject("Hidden");
    auto* h = hidden->addComponent<rt::Camera>();
    h->copyFrom(*cam);
    h->setEnabled(false);
    h->backgroundColor = {0, 0, 0, 0};
    rt::RenderTexture* rtex = rt::RenderTexturePool::get(W, H);
    h->targetTexture = rtex;
    cam->backgroundColor = {0, 1, 0, 1};
    cam->cullingMask = 0;
    draw();
    EXPECT_EQ(probe(0, 0), kGreen);  // the hidden camera did not draw on screen
    h->render();
    std::vector<unsigned char> px;
    ASSERT_TRUE(rtex->readPixels(px));
    rt::Vec2 c = toPixel(0, 0);
    const unsigned char* p = &px[(size_t(c.y) * W + size_t(c.x)) * 4];
    EXPECT_EQ((Rgb{p[0], p[1], p[2]}), kRed);
    const unsigned char* q = &px[(size_t(10) * W + 10) * 4];
    EXPECT_EQ(q[3], 0);  // cleared to transparent
    // Blit of the texture onto the screen through a plain copy.
    rt::Graphics::blit(rtex, nullptr, nullptr);
    sync();
    EXPECT_EQ(probe(0, 0), kRed);
    rt::RenderTexturePool::release(rtex);
}

TEST_F(RenderFrame, WorldToScreenAndBack) {
    rt::Camera* cam = addCamera();
    cam->transform().setLocalPosition({0.5f, -0.25f, -10});
    struct P {
        rt::Vec3 world;
        rt::Vec2 pixel;
    } pts[] = {{{0.5f, -0.25f, 3}, {W / 2.f, H / 2.f}},
               {{0.5f, -0.25f + S, 0}, {W / 2.f, 0}},
               {{0.5f - S * W / H, -0.25f - S, 0}, {0, float(H)}}};
    for (auto& p : pts) {
        rt::Vec2 got = cam->worldToScreen(p.world);
        EXPECT_NEAR(got.x, p.pixel.x, 1e-3);
        EXPECT_NEAR(got.y, p.pixel.y, 1e-3);
        rt::Vec3 back = cam->screenToWorld(p.pixel);
        EXPECT_NEAR(back.x, p.world.x, 1e-4);
        EXPECT_NEAR(back.y, p.world.y, 1e-4);
    }
    EXPECT_EQ(rt::Camera::main(), cam);
}

TEST_F(RenderFrame, TextImagesAreCachedAcrossFrames) {
    addCamera();
    rt::Object* o = scene->createObject("T");
    o->transform().setLocalScale({0.01f, 0.01f, 1});
    auto* t = o->addComponent<rt::TextLabel>();
    t->text = "12\n345";
    t->fontSize = 24;
    draw();
    int first = rt::RenderSystem::lastFrameStats().textImagesMade;
    EXPECT_EQ(first, 2);  // one image per line
    draw();
    EXPECT_EQ(rt::RenderSystem::lastFrameStats().textImagesMade, 0);
    // A different on-screen size is a new rasterisation, not a stretched image.
    o->transform().setLocalScale({0.02f, 0.02f, 1});
    draw();
    EXPECT_EQ(rt::RenderSystem::lastFrameStats().textImagesMade, 2);
}

// More distinct texts in one frame than the cache keeps: all of them draw (none of the
// frame's images is freed under it), and the cache shrinks between frames.
TEST_F(RenderFrame, TextCacheStaysBoundedWithoutFreeingImagesInUse) {
    addCamera();
    rt::detail::clearTextCache();
    const int n = 1700;
    for (int i = 0; i < n; ++i) {
        rt::Object* o = scene->createObject("T");
        o->transform().setLocalPosition({-0.6f + 0.001f * (i % 1000), 0.5f - 0.0005f * i, 0});
        o->transform().setLocalScale({0.01f, 0.01f, 1});
        auto* t = o->addComponent<rt::TextLabel>();
        t->text = std::to_string(100000 + i);
        t->fontSize = 6;
    }
    draw();
    EXPECT_EQ(rt::RenderSystem::lastFrameStats().textImagesMade, n);
    EXPECT_LT(rt::detail::textCacheSize(), size_t(n));
    draw();
    EXPECT_GT(rt::RenderSystem::lastFrameStats().textImagesMade, 0);
    EXPECT_LE(rt::detail::textCacheSize(), size_t(n));
}

// Large texts, each drawn for a frame only: the images kept between frames stay within 1M
// pixels however many there were, and a text drawn again after its image went is the same.
TEST_F(RenderFrame, TextCacheStaysWithinItsPixels) {
    addCamera();
    rt::detail::clearTextCache();
    rt::Object* o = scene->createObject("T");
    o->transform().setLocalScale({0.012f, 0.012f, 1});
    auto* t = o->addComponent<rt::TextLabel>();
    t->fontSize = 40;  // some 60,000 pixels a line
    t->text = "first big text";
    draw();
    std::vector<Rgb> first;
    for (int x = 0; x < W; ++x) first.push_back(pixelAt(x, H / 2));
    int64_t largest = 0;
    for (int i = 0; i < 200; ++i) {
        t->text = "big text number " + std::to_string(i);
        draw();
        largest = std::max(largest, rt::detail::textCachePixels());
    }
    EXPECT_GT(largest, 1 << 19);  // the texts did pile up
    EXPECT_LE(largest, 1 << 20);
    t->text = "first big text";
    draw();
    std::vector<Rgb> again;
    for (int x = 0; x < W; ++x) again.push_back(pixelAt(x, H / 2));
    EXPECT_TRUE(first == again);
}

// A screen whose own texts pass the bound (30 lines of some 60,000 pixels): drawn again, it
// sets none of them again, and once they are gone from the screen the cache comes back
// within its bound.
TEST_F(RenderFrame, TextCacheKeepsWhatTheFrameDraws) {
    addCamera();
    rt::detail::clearTextCache();
    std::vector<rt::TextLabel*> labels;
    for (int i = 0; i < 30; ++i) {
        rt::Object* o = scene->createObject("T");
        o->transform().setLocalScale({0.012f, 0.012f, 1});
        auto* t = o->addComponent<rt::TextLabel>();
        t->fontSize = 40;
        t->text = "crowded screen line " + std::to_string(i);
        labels.push_back(t);
    }
    draw();
    EXPECT_EQ(rt::RenderSystem::lastFrameStats().textImagesMade, 30);
    ASSERT_GT(rt::detail::textCachePixels(), 1 << 20);
    for (int frame = 0; frame < 3; ++frame) {
        draw();
        EXPECT_EQ(rt::RenderSystem::lastFrameStats().textImagesMade, 0) << "frame " << frame;
    }
    for (size_t i = 1; i < labels.size(); ++i) labels[i]->text.clear();
    for (int frame = 0; frame < 3; ++frame) draw();
    EXPECT_LE(rt::detail::textCachePixels(), 1 << 20);
}

TEST_F(RenderFrame, FlatMaterialFillsTheSilhouette) {
    addCamera({0, 0, 0, 1});
    // A sprite whose left half is transparent.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect right{20, 0, 20, 40};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 30, 60, 90, 255));
    auto sprite = rt::Sprite::create(rt::detail::TextureAccess::adopt(s, "half"), {0, 0, 40, 40}, {0.5f, 0.5f}, 100, "half");
    rt::Object* o = scene->createObject("S");
    o->transform().setLocalScale({2, 2, 1});
    auto* sr = o->addComponent<rt::SpriteRenderer>();
    sr->sprite = sprite;
    auto m = std::make_shared<rt::Material>("flat");
    m->setColor("_Color", {0, 1, 0, 0});  // the outline buffer's "green" index colour
    sr->sharedMaterial = m;
    draw();
    EXPECT_EQ(probe(0.2f, 0), kGreen);
    EXPECT_EQ(probe(-0.2f, 0), kBlack);
    // Drawn again and again (scaled copies) and in more colours than are baked into
    // silhouettes of their own: each frame shows its colour exactly.
    for (int i = 0; i < 24; ++i) {
        Rgb want{i * 10, 255 - i * 10, i % 2 ? 255 : 0};
        m->setColor("_Color", {want.r / 255.f, want.g / 255.f, want.b / 255.f, 1});
        draw();
        draw();
        EXPECT_EQ(probe(0.2f, 0), want) << "colour " << i;
        EXPECT_EQ(probe(-0.2f, 0), kBlack) << "colour " << i;
    }
    sr->sharedMaterial.reset();
    draw();
    EXPECT_EQ(probe(0.2f, 0), (Rgb{30, 60, 90}));
}

}  // namespace
