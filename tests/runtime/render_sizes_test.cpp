// The main screen drawn in software at phone, tablet and odd sizes: every size draws (SDL's
// triangle filler once crashed on big textured quads), the objects at the layout's corners
// are on the screen, and a window resized after start-up shows the same picture as a run
// that started at the new size (the layout fitted whole, never stretched).
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/fixture.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/RenderSystem.h"
#include "strings/Ui.h"

namespace {

namespace ui = strings::ui;

// A software renderer into a w x h surface for the render system.
struct SoftwareScreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SoftwareScreen(int w, int h) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        rt::RenderSystem::init(renderer);
    }
    ~SoftwareScreen() {
        rt::RenderSystem::shutdown();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void draw(rt::Scene& scene) {
        rt::RenderSystem::renderFrame(scene);
        SDL_RenderFlush(renderer);
    }
    // Mean difference per channel from another picture of the same size.
    double meanDifference(const SoftwareScreen& o) const {
        double sum = 0;
        for (int y = 0; y < surface->h; ++y) {
            auto* a = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            auto* b = static_cast<const Uint8*>(o.surface->pixels) + y * o.surface->pitch;
            for (int x = 0; x < surface->w * 4; ++x)
                if (x % 4 != 3) sum += std::abs(int(a[x]) - int(b[x]));
        }
        return sum / (double(surface->w) * surface->h * 3);
    }
};

// The objects at the layout's corners and edges: pause (top right), gold (top left),
// crafting (left), level-up (right), store tab (bottom right).
const std::string_view kCorners[] = {ui::buttonPause, ui::goldCounter, ui::buttonCrafting, ui::buttonLevelUp,
                                     ui::tabStore};

// The pixel box of everything drawn for an object and its children, through the main camera.
bool pixelBounds(rt::Object& o, float& x0, float& y0, float& x1, float& y1) {
    bool any = false;
    std::function<void(rt::Object&)> walk = [&](rt::Object& n) {
        if (!n.activeInHierarchy()) return;
        for (const auto& c : n.components()) {
            auto* r = dynamic_cast<rt::Renderer*>(c.get());
            rt::Rect b;
            if (!r || !r->worldBounds(b)) continue;
            rt::Vec2 lo = rt::Camera::main()->worldToScreen({b.x, b.y, 0});
            rt::Vec2 hi = rt::Camera::main()->worldToScreen({b.x + b.w, b.y + b.h, 0});
            if (!any) x0 = lo.x, x1 = hi.x, y0 = hi.y, y1 = lo.y;
            x0 = std::min(x0, lo.x), x1 = std::max(x1, hi.x), y0 = std::min(y0, hi.y), y1 = std::max(y1, lo.y);
            any = true;
        }
        for (auto* ch : n.children()) walk(*ch);
    };
    walk(o);
    return any;
}

struct Size {
    int w, h;
};

class MainScreenSizes : public gtest_game::MainScene, public ::testing::WithParamInterface<Size> {};

TEST_P(MainScreenSizes, DrawsWithEveryCornerOnTheScreen) {
    const Size s = GetParam();
    SoftwareScreen screen(s.w, s.h);
    rt::Screen::setSize(s.w, s.h);
    started();
    frame(3);
    screen.draw(*scene);
    auto stats = rt::RenderSystem::lastFrameStats();
    EXPECT_GT(stats.copyCalls + stats.geometryCalls, 20);
    const float slack = 1 + float(s.h) / 569;  // a pixel and a layout point (the tabs' edge)
    for (std::string_view name : kCorners) {
        rt::Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(pixelBounds(*o, x0, y0, x1, y1)) << name;
        EXPECT_GE(x0, -slack) << name;
        EXPECT_GE(y0, -slack) << name;
        EXPECT_LE(x1, s.w + slack) << name;
        EXPECT_LE(y1, s.h + slack) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Headless, MainScreenSizes,
                         ::testing::Values(Size{320, 569}, Size{540, 960}, Size{1080, 1920}, Size{1440, 3200},
                                           Size{2000, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// A window laid out at 540 x 960 and then made 486 x 1053 (a 19.5:9 phone) fits the layout
// to the new window: the picture is that of a run started at 486 x 1053.
using ResizedWindow = gtest_game::MainScene;

TEST_F(ResizedWindow, ShowsTheWholeLayoutFittedAsARunStartedAtTheNewSize) {
    rt::Screen::setSize(486, 1053);
    started();
    frame(3);
    SoftwareScreen fresh(486, 1053);
    fresh.draw(*scene);
    scene.reset();
    engine::setInstance(nullptr);
    Qwerty::discardCurrentForTests();

    rt::Screen::setSize(540, 960);
    scene = std::make_unique<rt::Scene>();
    scene->makeCurrent();
    started();
    frame(3);
    SoftwareScreen resized(486, 1053);
    resized.draw(*scene);
    // Edges of shapes fall a pixel apart here and there and text is rasterised at another
    // width; a cut-off or pillarboxed layout differs by far more.
    EXPECT_LT(resized.meanDifference(fresh), 4.0);
}

}  // namespace
