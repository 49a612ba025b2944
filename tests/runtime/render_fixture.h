// Headless drawing for the render tests: a software renderer into a 270 x 480 surface, a
// scene made current, pixel probes in world coordinates. With HOLDLINE_RENDER_ACCEL=1 (and a
// display, e.g. under xvfb-run with SDL_VIDEODRIVER=x11) the same tests draw through an
// accelerated renderer on a hidden window and read its pixels back.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screen.h"
#include "runtime/resources/Resources.h"
#include "runtime/resources/TextureAccess.h"

namespace rtest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int W = 270, H = 480;
    static constexpr float S = 1.4225f;

    void SetUp() override {
        rt::Log::setEcho(false);
        rt::Log::clear();
        rt::Resources::setRoot(HOLDLINE_ASSETS);  // other tests may have pointed it elsewhere
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        const char* accel = SDL_getenv("HOLDLINE_RENDER_ACCEL");
        if (accel && accel[0] == '1') {
            window = SDL_CreateWindow("render test", 0, 0, W, H, SDL_WINDOW_HIDDEN);
            ASSERT_NE(window, nullptr) << SDL_GetError();
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        } else {
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        rt::Screen::setSize(W, H);
        ASSERT_TRUE(rt::RenderSystem::init(renderer));
        rt::Clock::reset();
        rt::Input::reset();
        rt::Layers::setSortingLayers({"Default", "World", "UI"});
        scene = std::make_unique<rt::Scene>();
        scene->makeCurrent();
    }

    void TearDown() override {
        scene.reset();
        rt::RenderSystem::shutdown();
        SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_FreeSurface(surface);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    rt::Camera* addCamera(rt::Color bg = {0, 0, 0, 1}) {
        rt::Object* o = scene->createObject("Main Camera");
        o->transform().setLocalPosition({0, 0, -10});
        auto* c = o->addComponent<rt::Camera>();
        c->backgroundColor = bg;
        return c;
    }

    void draw() {
        rt::RenderSystem::renderFrame(*scene);
        sync();
    }
    // Makes the probes see what has been drawn on the screen so far.
    void sync() {
        SDL_RenderFlush(renderer);
        if (window) {
            SDL_Texture* old = SDL_GetRenderTarget(renderer);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
            SDL_SetRenderTarget(renderer, old);
        }
    }

    // One frame step as the app runs it (input, starts and updates, render, end of frame).
    void frame() {
        rt::Clock::advance(1.0 / 60);
        rt::Input::dispatch();
        scene->step();
        draw();
        scene->runEndOfFrame();
        rt::Input::beginFrame();
    }

    static rt::Vec2 toPixel(float x, float y) {
        float ppu = H / (2 * S);
        return {x * ppu + W * 0.5f, H * 0.5f - y * ppu};
    }

    Rgb pixelAt(int px, int py) const {
        auto* p = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }
    // The colour at a world point.
    Rgb probe(float x, float y) const {
        rt::Vec2 p = toPixel(x, y);
        return pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // A texture of one colour (RGBA bytes), w x h pixels.
    static std::shared_ptr<rt::Texture> solidTexture(int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
        return rt::detail::TextureAccess::adopt(s, "solid");
    }

    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<rt::Scene> scene;
};

inline bool near(Rgb a, Rgb b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace rtest
