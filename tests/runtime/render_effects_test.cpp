// Camera image effects (a buffer drawn by a hidden camera before culling, composited after
// the image) and particles.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "runtime/render/Material.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/Ui.h"

namespace {

using rtest::Rgb;

// Outlines one renderer: its silhouette goes into a buffer through a hidden copy of the
// camera, then the composite draws the outline around it over the camera's image.
struct OutlineEffect : rt::Component {
    rt::Renderer* target = nullptr;
    rt::Camera* hidden = nullptr;
    rt::RenderTexture* buffer = nullptr;
    int preCulls = 0, images = 0;
    void onPreCull(rt::Camera& cam) override {
        ++preCulls;
        buffer = rt::RenderTexturePool::get(cam.pixelWidth(), cam.pixelHeight());
        if (!hidden) {
            rt::Object* o = object()->scene().createObject("Outline Camera");
            o->hidden = true;
            hidden = o->addComponent<rt::Camera>();
        }
        hidden->copyFrom(cam);
        hidden->setEnabled(false);
        hidden->backgroundColor = {0, 0, 0, 0};
        hidden->clearFlags = rt::Camera::SolidColor;
        hidden->cullingMask = 1u << 8;
        hidden->targetTexture = buffer;
        auto flat = std::make_shared<rt::Material>("flat");
        flat->setColor("_Color", {1, 0, 0, 0});
        auto savedMat = target->sharedMaterial;
        int savedLayer = target->object()->layer();
        target->sharedMaterial = flat;
        target->object()->setLayer(8);
        hidden->render();
        target->sharedMaterial = savedMat;
        target->object()->setLayer(savedLayer);
    }
    bool onRenderImage(rt::Camera&, rt::RenderTexture* src, rt::RenderTexture* dst) override {
        ++images;
        rt::Material m("outline-composite");
        m.setTexture("_OutlineSource", buffer);
        m.setColor("_LineColor1", {1, 1, 0, 1});
        m.setFloat("_LineIntensity", 1);
        m.setFloat("_LineThicknessX", 4 / 1000.f);
        m.setFloat("_LineThicknessY", 8 / 1000.f);
        rt::Graphics::blit(src, dst, &m);
        rt::RenderTexturePool::release(buffer);
        buffer = nullptr;
        return true;
    }
};

class Effects : public rtest::RenderFixture {};

TEST_F(Effects, OutlineDrawnAroundTheChosenRendererOnly) {
    rt::Camera* cam = addCamera();
    auto* fx = cam->object()->addComponent<OutlineEffect>();
    auto box = [&](float x, rt::Color c) {
        rt::Object* o = scene->createObject("Box");
        o->transform().setLocalPosition({x, 0, 0});
        o->transform().setLocalScale({0.01f, 0.01f, 1});
        auto* img = o->addComponent<rt::UiImage>();
        img->size = {40, 40};
        img->color = c;
        return img;
    };
    fx->target = box(-0.4f, {1, 1, 1, 1});
    box(0.4f, {1, 1, 1, 1});  // not outlined
    size_t before = rt::RenderTexturePool::liveCount();
    draw();
    EXPECT_EQ(fx->preCulls, 1);
    EXPECT_EQ(fx->images, 1);
    // Walk right from the outlined box's centre: white, then the outline, then background.
    rt::Vec2 c = toPixel(-0.4f, 0);
    int y = int(c.y), x = int(c.x);
    while (x < W && pixelAt(x, y) == (Rgb{255, 255, 255})) ++x;
    EXPECT_EQ(pixelAt(x, y), (Rgb{255, 255, 0}));
    EXPECT_EQ(pixelAt(x + 6, y), (Rgb{0, 0, 0}));
    // The other box has none; its material and layer came back.
    c = toPixel(0.4f, 0);
    x = int(c.x);
    while (x < W && pixelAt(x, y) == (Rgb{255, 255, 255})) ++x;
    EXPECT_EQ(pixelAt(x, y), (Rgb{0, 0, 0}));
    EXPECT_EQ(fx->target->object()->layer(), 0);
    EXPECT_EQ(fx->target->sharedMaterial, nullptr);
    // Temporary textures are reused frame after frame, not piled up.
    draw();
    draw();
    EXPECT_LE(rt::RenderTexturePool::liveCount(), before + 2);
}

TEST_F(Effects, ParticlesBurstFadeAndCleanUp) {
    addCamera();
    rt::Object* o = scene->createObject("Sparks");
    auto* ps = o->addComponent<rt::ParticleSystem>();
    ps->burstCount = 12;
    ps->lifetime = 0.5f;
    ps->duration = 0.2f;
    ps->startSpeed = 0.5f;
    ps->startSize = 0.05f;
    ps->startColor = {1, 0.5f, 0, 1};
    ps->destroyWhenDone = true;
    rt::Ref<rt::Object> ref(o);
    frame();  // start: the burst
    EXPECT_EQ(ps->particleCount(), 12u);
    EXPECT_TRUE(ps->isPlaying());
    auto drawn = rt::RenderSystem::lastFrameStats();
    EXPECT_GT(drawn.geometryCalls + drawn.copyCalls, 0);
    for (int i = 0; i < 40 && ref; ++i) frame();  // 0.5 s of life at most, then gone
    EXPECT_FALSE(ref);
}

TEST_F(Effects, StoppedLoopEmitsNoMore) {
    rt::Object* o = scene->createObject("Smoke");
    auto* ps = o->addComponent<rt::ParticleSystem>();
    ps->burstCount = 0;
    ps->emissionRate = 60;
    ps->loop = true;
    ps->lifetime = 10;
    ps->maxParticles = 1000;
    for (int i = 0; i < 30; ++i) frame();
    size_t n = ps->particleCount();
    EXPECT_NEAR(double(n), 30, 2);
    ps->stop();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_TRUE(ps->isPlaying());   // the live ones finish
    EXPECT_FALSE(ps->isEmitting());
}

}  // namespace

namespace {

// A material's blend factors: built-in blends everywhere, custom ones where the renderer
// has them (else plain alpha blending, as logged at start).
TEST_F(Effects, MaterialBlendFactors) {
    addCamera({0.5f, 0.5f, 0.5f, 1});
    rt::Object* o = scene->createObject("Box");
    o->transform().setLocalScale({0.01f, 0.01f, 1});
    auto* img = o->addComponent<rt::UiImage>();
    img->size = {50, 50};
    img->color = {0.5f, 1, 1, 1};
    auto m = std::make_shared<rt::Material>();
    img->sharedMaterial = m;
    m->setInt("_SrcBlend", 5);  // source alpha, one: additive
    m->setInt("_DstBlend", 1);
    draw();
    EXPECT_TRUE(rtest::near(probe(0, 0), {255, 255, 255}, 2)) << probe(0, 0);
    m->setInt("_SrcBlend", 2);  // destination colour, zero: multiply
    m->setInt("_DstBlend", 0);
    draw();
    rtest::Rgb expect = rt::RenderSystem::customBlendSupported() ? rtest::Rgb{64, 128, 128} : rtest::Rgb{128, 255, 255};
    EXPECT_TRUE(rtest::near(probe(0, 0), expect, 2)) << probe(0, 0);
    EXPECT_TRUE(rtest::near(probe(0.5f, 0.5f), {128, 128, 128}, 1));
}

}  // namespace
