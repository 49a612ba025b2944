// The camera's outline effect drawn for real: sprites outlined in the three colours, the
// erase renderers, what the buffer pass leaves behind, and switching the effect off and on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/Ui.h"
#include "runtime/resources/Resources.h"
#include "runtime/render_fixture.h"
#include "scene/OutlineCompositor.h"
#include "strings/Outline.h"

namespace {

using rtest::Rgb;
constexpr Rgb kBackground{26, 26, 26};  // the camera clears to 0.1 grey

class Outline : public rtest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        rt::Layers::setName(8, std::string(strings::outline::outlineLayer));
        cam = addCamera({0.1f, 0.1f, 0.1f, 1});
        fx = cam->object()->addComponent<OutlineCompositor>();
    }
    // A white square 0.3 world units wide at (x, y).
    rt::UiImage* box(float x, float y) {
        rt::Object* o = scene->createObject("Box");
        o->transform().setLocalPosition({x, y, 0});
        o->transform().setLocalScale({0.01f, 0.01f, 1});
        auto* img = o->addComponent<rt::UiImage>();
        img->size = {30, 30};
        img->color = {1, 1, 1, 1};
        return img;
    }
    // The first colour met walking right from (x, y) past the white of the box.
    Rgb edgeRightOf(float x, float y) {
        rt::Vec2 c = toPixel(x, y);
        int px = int(c.x), py = int(c.y);
        while (px < W - 1 && pixelAt(px, py) == (Rgb{255, 255, 255})) ++px;
        return pixelAt(px, py);
    }
    // The first colour met walking from (x, y) by (dx, dy) pixels a step past the white of the box.
    Rgb edgeFrom(float x, float y, int dx, int dy) {
        rt::Vec2 c = toPixel(x, y);
        int px = int(c.x), py = int(c.y);
        while (px > 0 && py > 0 && px < W - 1 && py < H - 1 && pixelAt(px, py) == (Rgb{255, 255, 255})) px += dx, py += dy;
        return pixelAt(px, py);
    }
    std::vector<Rgb> screen() const {
        std::vector<Rgb> px;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) px.push_back(pixelAt(x, y));
        return px;
    }
    rt::Camera* cam = nullptr;
    OutlineCompositor* fx = nullptr;
};

TEST_F(Outline, ColourIndexesPickTheLineColours) {
    fx->lineIntensity = 1;
    fx->lineColor0 = {1, 1, 0, 1};
    fx->lineColor1 = {0, 1, 1, 1};
    fx->lineColor2 = {1, 0, 1, 1};
    struct Case {
        float y;
        int index;  // -1: no index given
        Rgb outline;
    };
    const Case cases[] = {
        {0.9f, 0, {255, 255, 0}},
        {0.45f, 1, {0, 255, 255}},
        {0.0f, 7, {255, 0, 255}},  // any other index: colour 2
        {-0.45f, -1, {255, 255, 0}},  // a missing index: colour 0
    };
    std::vector<int> indexes;
    for (const auto& c : cases) {
        fx->outlineRenderers.emplace_back(box(-0.3f, c.y));
        if (c.index >= 0) indexes.push_back(c.index);
    }
    fx->outlineRendererColors = {0, 1, 7};
    box(0.4f, 0);  // not listed: no outline
    frame();
    for (const auto& c : cases) EXPECT_EQ(edgeRightOf(-0.3f, c.y), c.outline) << "y " << c.y;
    EXPECT_EQ(edgeRightOf(0.4f, 0), kBackground);
    EXPECT_EQ(fx->outlineRendererColors.size(), 4u);  // padded with 0
    if (const char* dir = std::getenv("HOLDLINE_TEST_SHOTS"))
        rt::RenderSystem::saveScreenshot(std::string(dir) + "/outline_colours.png");
}

// The materials as the effect sets them up: the composite with the thickness pair
// (thickness / 1000 and thickness x 2 / 1000), intensity, the three colours and the two
// switches; the buffer materials with their channel colour, blending, keywords and queue.
TEST_F(Outline, TheMaterialsCarryTheEffectsSettings) {
    namespace ol = strings::outline;
    frame();
    rt::Material* m = fx->compositeMaterial.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->hideFlags, 61);
    EXPECT_FLOAT_EQ(m->getFloat(std::string(ol::propThicknessX), -1), 0.004f);
    EXPECT_FLOAT_EQ(m->getFloat(std::string(ol::propThicknessY), -1), 0.008f);
    EXPECT_FLOAT_EQ(m->getFloat(std::string(ol::propIntensity), -1), 0.5f);
    EXPECT_EQ(m->getColor(std::string(ol::propColor0)), rt::Color(1, 0, 0, 1));
    EXPECT_EQ(m->getColor(std::string(ol::propColor1)), rt::Color(0, 1, 0, 1));
    EXPECT_EQ(m->getColor(std::string(ol::propColor2)), rt::Color(0, 0, 1, 1));
    EXPECT_EQ(m->getFloat(std::string(ol::propFlip), -1), 0.f);
    EXPECT_EQ(m->getFloat(std::string(ol::propDark), -1), 0.f);
    const rt::Color channels[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        rt::Material* b = i < 3 ? fx->outlineMaterials[static_cast<size_t>(i)].get() : fx->eraseMaterial.get();
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->getColor(std::string(ol::propColor)), channels[i]) << i;
        EXPECT_EQ(b->getInt(std::string(ol::propSrcBlend), -1), 5) << i;
        EXPECT_EQ(b->getInt(std::string(ol::propDstBlend), -1), 10) << i;
        EXPECT_EQ(b->getInt(std::string(ol::propZWrite), -1), 0) << i;
        EXPECT_FALSE(b->isKeywordEnabled(std::string(ol::keyAlphaTest))) << i;
        EXPECT_TRUE(b->isKeywordEnabled(std::string(ol::keyAlphaBlend))) << i;
        EXPECT_FALSE(b->isKeywordEnabled(std::string(ol::keyPremultiply))) << i;
        EXPECT_EQ(b->renderQueue, 3000) << i;
        // The cut-off goes to the three outline materials only.
        EXPECT_FLOAT_EQ(b->getFloat(std::string(ol::propCutoff), -1), i < 3 ? 0.5f : -1.f) << i;
    }
    // Changed settings reach the composite on the next frame.
    fx->lineThickness = 6;
    fx->lineIntensity = 0.75f;
    fx->flipY = true;
    fx->darkOutlines = true;
    fx->alphaCutoff = 0.25f;
    frame();
    EXPECT_FLOAT_EQ(m->getFloat(std::string(ol::propThicknessX), -1), 0.006f);
    EXPECT_FLOAT_EQ(m->getFloat(std::string(ol::propThicknessY), -1), 0.012f);
    EXPECT_FLOAT_EQ(m->getFloat(std::string(ol::propIntensity), -1), 0.75f);
    EXPECT_EQ(m->getFloat(std::string(ol::propFlip), -1), 1.f);
    EXPECT_EQ(m->getFloat(std::string(ol::propDark), -1), 1.f);
    EXPECT_FLOAT_EQ(fx->outlineMaterials[1]->getFloat(std::string(ol::propCutoff), -1), 0.25f);
}

// The lists and settings as a scene file gives them: renderers by object name, found once.
TEST_F(Outline, SceneSettingsNameTheRenderersAndSetTheLines) {
    std::string error;
    struct Good {
        const char* key;
        nlohmann::json value;
    };
    const Good good[] = {
        {"lineThickness", 5},           {"lineIntensity", 1},          {"alphaCutoff", 0.4},
        {"flipY", false},               {"darkOutlines", false},       {"lineColor0", {0, 1, 1}},
        {"lineColor1", {1, 1, 0}},      {"lineColor2", {1, 0, 1, 0.5}},  {"outlineRendererColors", {1, 0}},
        {"outlineRenderers", {"Left", "Right"}}, {"eraseRenderers", {"Front"}},
    };
    for (const Good& g : good) EXPECT_TRUE(fx->setProperty(g.key, g.value, error)) << g.key << ": " << error;
    EXPECT_FLOAT_EQ(fx->lineThickness, 5);
    EXPECT_FLOAT_EQ(fx->lineIntensity, 1);
    EXPECT_FLOAT_EQ(fx->alphaCutoff, 0.4f);
    EXPECT_EQ(fx->lineColor0, rt::Color(0, 1, 1, 1));  // three values: opaque
    EXPECT_EQ(fx->lineColor1, rt::Color(1, 1, 0, 1));
    EXPECT_EQ(fx->lineColor2, rt::Color(1, 0, 1, 0.5f));
    EXPECT_EQ(fx->outlineRendererColors, (std::vector<int>{1, 0}));
    const std::pair<const char*, nlohmann::json> bad[] = {
        {"lineThickness", "thick"}, {"flipY", 1},          {"darkOutlines", "yes"},     {"lineColor0", {1, 0}},
        {"lineColor1", {1, 0, 0, 1, 1}}, {"lineColor2", {1, "a", 0}}, {"outlineRendererColors", {1.5}},
        {"outlineRenderers", {3}},  {"eraseRenderers", "Front"}, {"lineColour", 1},
    };
    for (const auto& [k, v] : bad) {
        error.clear();
        EXPECT_FALSE(fx->setProperty(k, v, error)) << k;
        if (std::string_view(k) != "lineColour") {
            EXPECT_FALSE(error.empty()) << k;  // an unknown key is for the scene loader to report
        }
    }
    EXPECT_TRUE(fx->setProperty("darkOutlines", true, error));
    EXPECT_TRUE(fx->darkOutlines);
    EXPECT_TRUE(fx->setProperty("darkOutlines", false, error));
    EXPECT_TRUE(fx->setProperty("enabled", true, error));  // the component's own keys still answer
    rt::UiImage* left = box(-0.4f, 0);
    left->object()->setName("Left");
    rt::UiImage* right = box(0.4f, 0);
    right->object()->setName("Right");
    box(0.4f, 0.6f)->object()->setName("Front");
    frame();
    frame();
    ASSERT_EQ(fx->outlineRenderers.size(), 2u);
    EXPECT_EQ(fx->outlineRenderers[0].get(), left);
    EXPECT_EQ(fx->outlineRenderers[1].get(), right);
    EXPECT_EQ(fx->eraseRenderers.size(), 1u);
    EXPECT_EQ(edgeRightOf(-0.4f, 0), (Rgb{255, 255, 0}));  // colour index 1: lineColor1 at full intensity
    EXPECT_EQ(edgeRightOf(0.4f, 0), (Rgb{0, 255, 255}));   // colour index 0
}

TEST_F(Outline, EraseRendererHidesTheOutlineBehindIt) {
    fx->lineIntensity = 1;
    fx->outlineRenderers.emplace_back(box(0, 0));
    // A larger box in front covers the outlined one whole.
    rt::UiImage* front = box(0, 0);
    front->size = {60, 60};
    front->sortingOrder = 5;
    front->color = {0.2f, 0.4f, 1, 1};
    rt::Vec2 justRight = toPixel(0.15f, 0);
    auto besideEdge = [&] { return pixelAt(int(justRight.x) + 1, int(justRight.y)); };
    frame();
    EXPECT_EQ(besideEdge(), (Rgb{255, 0, 0}));  // not erased: the outline shows over the front box
    fx->eraseRenderers.emplace_back(front);
    frame();
    EXPECT_EQ(besideEdge(), (Rgb{51, 102, 255}));
}

TEST_F(Outline, EveryRendererGetsBackWhatItHadInEveryListing) {
    auto mine = std::make_shared<rt::Material>("sprite");
    rt::UiImage* both = box(0, 0);
    both->sharedMaterial = mine;
    both->object()->setLayer(3);
    rt::UiImage* twiceErased = box(0.5f, 0);
    rt::UiImage* gone = box(-0.5f, 0);
    fx->outlineRenderers = {rt::Ref<rt::Renderer>(both), rt::Ref<rt::Renderer>(gone)};
    fx->eraseRenderers = {rt::Ref<rt::Renderer>(both), rt::Ref<rt::Renderer>(twiceErased),
                          rt::Ref<rt::Renderer>(twiceErased)};
    scene->destroyImmediate(gone->object());
    frame();
    frame();
    EXPECT_EQ(both->sharedMaterial, mine);
    EXPECT_EQ(both->object()->layer(), 3);
    EXPECT_EQ(twiceErased->sharedMaterial, nullptr);
    EXPECT_EQ(twiceErased->object()->layer(), 0);
}

TEST_F(Outline, DuplicateRendererStopsThePassAndTheImageStillShows) {
    rt::UiImage* b = box(0, 0);
    fx->outlineRenderers = {rt::Ref<rt::Renderer>(b), rt::Ref<rt::Renderer>(b)};
    size_t before = rt::RenderTexturePool::liveCount();
    frame();
    frame();
    EXPECT_TRUE(rt::Log::contains(strings::outline::duplicateRenderer));
    EXPECT_EQ(fx->outlineTexture, nullptr);
    EXPECT_EQ(probe(0, 0), (Rgb{255, 255, 255}));  // the camera's image went through unchanged
    EXPECT_EQ(edgeRightOf(0, 0), kBackground);
    EXPECT_LE(rt::RenderTexturePool::liveCount(), before + 1);
}

TEST_F(Outline, EmptyListsComposeEveryFrameWithoutPilingTextures) {
    frame();
    size_t live = rt::RenderTexturePool::liveCount();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(rt::RenderTexturePool::liveCount(), live);
    EXPECT_EQ(fx->outlineTexture, nullptr);
    EXPECT_TRUE(fx->outlineCamera);
}

TEST_F(Outline, DisableAndEnableRemakeMaterialsAndHiddenCamera) {
    fx->lineIntensity = 1;
    fx->outlineRenderers.emplace_back(box(0, 0));
    frame();
    ASSERT_TRUE(fx->outlineCamera);
    rt::Ref<rt::Object> hidden(fx->outlineCamera->object());
    EXPECT_TRUE(hidden->hidden);
    auto oldComposite = fx->compositeMaterial;
    fx->setEnabled(false);
    EXPECT_FALSE(hidden);  // destroyed at once
    EXPECT_FALSE(fx->outlineCamera);
    EXPECT_EQ(fx->compositeMaterial, nullptr);
    EXPECT_EQ(fx->outlineMaterials[0], nullptr);
    frame();  // off: no pass, a plain image
    EXPECT_EQ(edgeRightOf(0, 0), kBackground);
    fx->setEnabled(true);
    EXPECT_NE(fx->compositeMaterial, nullptr);
    EXPECT_NE(fx->compositeMaterial, oldComposite);
    EXPECT_EQ(fx->compositeMaterial->hideFlags, 61);
    EXPECT_FLOAT_EQ(fx->outlineMaterials[2]->getFloat("_Cutoff"), 0.5f);
    frame();
    EXPECT_TRUE(fx->outlineCamera);
    EXPECT_EQ(edgeRightOf(0, 0), (Rgb{255, 0, 0}));
}

// The game's own sprites outlined in the default red, green and blue, and in dark mode: the
// line follows each silhouette, not its box.
TEST_F(Outline, GameSpritesOutlinedAlongTheirSilhouettes) {
    auto sprite = [&](const char* path, float x, float y) {
        rt::Object* o = scene->createObject(path);
        o->transform().setLocalPosition({x, y, 0});
        auto* r = o->addComponent<rt::SpriteRenderer>();
        r->sprite = rt::Resources::loadSprite(path);
        EXPECT_NE(r->sprite, nullptr) << path;
        return r;
    };
    fx->lineIntensity = 1;
    fx->outlineRenderers = {rt::Ref<rt::Renderer>(sprite("sprites/hero/hero_Ted", -0.45f, 0.6f)),
                            rt::Ref<rt::Renderer>(sprite("sprites/hero/hero_Claire", 0.45f, 0.6f)),
                            rt::Ref<rt::Renderer>(sprite("sprites/enemy/archangel_w1", -0.45f, -0.5f))};
    fx->outlineRendererColors = {0, 1, 2};
    sprite("sprites/hero/hero_Claire_c1", 0.45f, -0.5f);  // not outlined
    fx->setEnabled(false);  // drawn once plainly first: the silhouettes come after the copies
    frame();
    fx->setEnabled(true);
    frame();
    auto count = [&](Rgb c, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pixelAt(x, y) == c;
        return n;
    };
    EXPECT_GT(count({255, 0, 0}, 0, W / 2, 0, H / 2), 50);
    EXPECT_GT(count({0, 255, 0}, W / 2, W, 0, H / 2), 50);
    EXPECT_GT(count({0, 0, 255}, 0, W / 2, H / 2, H), 50);
    EXPECT_EQ(count({255, 0, 0}, W / 2, W, H / 2, H) + count({0, 255, 0}, W / 2, W, H / 2, H) +
                  count({0, 0, 255}, W / 2, W, H / 2, H), 0);
    // Drawn and outlined, the files' decoded pixels are let go: the copies hold them.
    for (auto& r : fx->outlineRenderers)
        EXPECT_FALSE(static_cast<rt::SpriteRenderer*>(r.get())->sprite->texture->pixelsLoaded());
    if (const char* dir = std::getenv("HOLDLINE_TEST_SHOTS"))
        rt::RenderSystem::saveScreenshot(std::string(dir) + "/outline_sprites.png");
    fx->darkOutlines = true;
    frame();
    EXPECT_EQ(count({255, 0, 0}, 0, W / 2, 0, H / 2), 0);
    EXPECT_GT(count({0, 0, 0}, 0, W / 2, 0, H / 2), 50);
    if (const char* dir = std::getenv("HOLDLINE_TEST_SHOTS"))
        rt::RenderSystem::saveScreenshot(std::string(dir) + "/outline_dark.png");
}

// An image effect that copies the camera's image as it is, which makes the camera draw
// off-screen first (it does not only draw over the image).
class PlainCopy : public rt::Component {
public:
    bool onRenderImage(rt::Camera&, rt::RenderTexture* source, rt::RenderTexture* destination) override {
        rt::Graphics::blit(source, destination, nullptr);
        return true;
    }
    std::string_view typeName() const override { return "PlainCopy"; }
};

// Drawn over the camera's image where it is, or through a copy made off-screen: the same
// picture, outlines in the three colours, the erased one and the empty lists alike.
TEST_F(Outline, OutlinesDrawnInPlaceMatchTheCompositeOfACopy) {
    // The copying effect goes first, so the outline composite is the last word.
    fx->setEnabled(false);
    auto* copy = cam->object()->addComponent<PlainCopy>();
    auto* fx2 = cam->object()->addComponent<OutlineCompositor>();
    fx2->lineIntensity = 0.75f;
    rt::UiImage* front = box(0.3f, -0.3f);
    front->sortingOrder = 5;
    front->color = {0.2f, 0.4f, 1, 0.5f};
    fx2->outlineRenderers = {rt::Ref<rt::Renderer>(box(-0.3f, 0.5f)), rt::Ref<rt::Renderer>(box(0.3f, 0.5f)),
                             rt::Ref<rt::Renderer>(box(0.2f, -0.3f))};
    fx2->outlineRendererColors = {0, 1, 2};
    struct Case {
        const char* what;
        bool erase, empty;
    };
    for (const Case& c : {Case{"outlined", false, false}, Case{"one erased", true, false}, Case{"empty lists", false, true}}) {
        if (c.erase) fx2->eraseRenderers = {rt::Ref<rt::Renderer>(front)};
        if (c.empty) fx2->outlineRenderers.clear(), fx2->eraseRenderers.clear();
        copy->setEnabled(false);
        frame();
        std::vector<Rgb> inPlace = screen();
        copy->setEnabled(true);
        frame();
        std::vector<Rgb> throughCopy = screen();
        int differing = 0;
        for (size_t i = 0; i < inPlace.size(); ++i) differing += !(inPlace[i] == throughCopy[i]);
        EXPECT_EQ(differing, 0) << c.what;
    }
}

// The line goes all round a shape wherever it sits on the screen, a pixel higher or lower.
TEST_F(Outline, TheLineGoesAllRoundTheShapeAtEveryHeight) {
    fx->lineIntensity = 1;
    rt::UiImage* b = box(0, 0);
    fx->outlineRenderers = {rt::Ref<rt::Renderer>(b)};
    const float pixel = 2 * S / H;  // world units a pixel
    for (int step = 0; step < 40; ++step) {
        float y = 0.4f - static_cast<float>(step) * pixel;
        b->transform().setLocalPosition({0, y, 0});
        frame();
        const int ways[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (auto& w : ways)
            EXPECT_EQ(edgeFrom(0, y, w[0], w[1]), (Rgb{255, 0, 0})) << "step " << step << " way " << w[0] << "," << w[1];
    }
}

// The buffer is cleared again once a shape has been drawn into it, and the frame with empty
// lists is the frame without the effect.
TEST_F(Outline, OutlinesComeAndGoWithTheList) {
    fx->lineIntensity = 1;
    rt::UiImage* b = box(0, 0);
    fx->setEnabled(false);
    frame();
    std::vector<Rgb> without = screen();
    fx->setEnabled(true);
    for (int round = 0; round < 2; ++round) {
        fx->outlineRenderers.clear();
        frame();
        frame();
        EXPECT_TRUE(screen() == without) << "round " << round;
        fx->outlineRenderers = {rt::Ref<rt::Renderer>(b)};
        frame();
        EXPECT_EQ(edgeRightOf(0, 0), (Rgb{255, 0, 0})) << "round " << round;
        b->transform().setLocalPosition({0.3f, 0, 0});  // the shape moves: no line left behind
        frame();
        EXPECT_EQ(edgeRightOf(0.3f, 0), (Rgb{255, 0, 0})) << "round " << round;
        EXPECT_EQ(probe(-0.17f, 0), kBackground) << "round " << round;
        b->transform().setLocalPosition({0, 0, 0});
    }
}

}  // namespace
