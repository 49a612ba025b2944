// Cost of the camera's outline effect: a frame of 200 sprites drawn headless (software
// renderer, 540 x 960) with the effect on and its lists empty, and with 50 of the sprites
// outlined, against the same frame without the effect. Goals: the effect adds about nothing
// (2 %) with empty lists and at most 50 % with 50 outlined. The shares are printed at the
// end of the run, from the best of several interleaved rounds (a busy machine's noise), and
// as the median of each round's own shares (its three stages timed one after the other), for
// the frame drawn by SDL's software renderer alone and for the frame drawn in bands straight
// onto its surface, as the game draws it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "support/CountAllocations.h"

#include "game/Register.h"
#include "runtime/core/Log.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/resources/Resources.h"
#include "scene/OutlineCompositor.h"
#include "strings/Outline.h"

namespace {

constexpr int W = 540, H = 960;

struct Stage {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<rt::Scene> scene;
    OutlineCompositor* fx = nullptr;

    enum Mode { Plain, EmptyLists, Outlined };
    explicit Stage(Mode mode, bool inBands = true) {
        const bool outlined = mode == Outlined;
        rt::Log::setEcho(false);
        rt::Resources::setRoot(HOLDLINE_ASSETS);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        rt::Screen::setSize(W, H);
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
        rt::Layers::setName(8, std::string(strings::outline::outlineLayer));
        scene = std::make_unique<rt::Scene>();
        scene->makeCurrent();
        rt::Object* camObj = scene->createObject("Main Camera");
        camObj->transform().setLocalPosition({0, 0, -10});
        camObj->addComponent<rt::Camera>();
        if (mode != Plain) fx = camObj->addComponent<OutlineCompositor>();
        const char* looks[] = {"sprites/hero/hero_Ted", "sprites/hero/hero_Claire", "sprites/enemy/archangel_w1"};
        for (int i = 0; i < 200; ++i) {
            rt::Object* o = scene->createObject("Sprite");
            o->transform().setLocalPosition({-0.7f + 0.1f * static_cast<float>(i % 15),
                                             -1.3f + 0.2f * static_cast<float>(i / 15), 0});
            auto* r = o->addComponent<rt::SpriteRenderer>();
            r->sprite = rt::Resources::loadSprite(looks[i % 3]);
            if (outlined && i % 4 == 0) {
                fx->outlineRenderers.emplace_back(r);
                fx->outlineRendererColors.push_back(i % 3);
            }
        }
        rt::RenderSystem::renderFrame(*scene);  // decode the textures once
    }
    ~Stage() {
        scene.reset();
        rt::RenderSystem::shutdown();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void frame() {
        rt::RenderSystem::renderFrame(*scene);
        SDL_RenderFlush(renderer);
    }
};

void runFrames(benchmark::State& state, Stage::Mode mode) {
    Stage stage(mode);
    for (auto _ : state) stage.frame();
}

void BM_FrameWithoutOutlines(benchmark::State& state) { runFrames(state, Stage::Plain); }
void BM_FrameWithEmptyOutlineLists(benchmark::State& state) { runFrames(state, Stage::EmptyLists); }
void BM_FrameWith50Outlined(benchmark::State& state) { runFrames(state, Stage::Outlined); }
BENCHMARK(BM_FrameWithoutOutlines)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameWithEmptyOutlineLists)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameWith50Outlined)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Milliseconds a frame of each stage, the best of interleaved rounds (one stage at a time
// owns the renderer, so each round sets its stage up anew), and the median over the rounds
// of what the effect adds in each (share[0]: empty lists, share[1]: 50 outlined, in %).
// Also the heap allocations a steady frame of each stage makes (allocs[m], per frame).
void timeFrames(double best[3], double share[2], double allocs[3], bool inBands) {
    for (int m = 0; m < 3; ++m) best[m] = 1e30;
    std::vector<double> shares[2];
    // The frame drawn in bands is short and its thread's speed varies from round to round on
    // a shared machine: more rounds there, so each stage gets its quick ones.
    const int rounds = inBands ? 25 : 9;
    double thisRound[3] = {};
    for (int round = 0; round < rounds; ++round)
        for (int m = 0; m < 3; ++m) {
            Stage stage(static_cast<Stage::Mode>(m), inBands);
            for (int i = 0; i < 5; ++i) stage.frame();  // copies and silhouettes made
            const int n = 30;
            const long long a0 = bench::allocations();
            Uint64 t0 = SDL_GetPerformanceCounter();
            for (int i = 0; i < n; ++i) stage.frame();
            Uint64 t1 = SDL_GetPerformanceCounter();
            allocs[m] = static_cast<double>(bench::allocations() - a0) / n;
            double ms = static_cast<double>(t1 - t0) / static_cast<double>(SDL_GetPerformanceFrequency()) / n * 1000;
            best[m] = std::min(best[m], ms);
            thisRound[m] = ms;
            if (m == 2)
                for (int k = 0; k < 2; ++k) shares[k].push_back((thisRound[k + 1] - thisRound[0]) / thisRound[0] * 100);
        }
    for (int k = 0; k < 2; ++k) {
        std::sort(shares[k].begin(), shares[k].end());
        share[k] = shares[k][shares[k].size() / 2];
    }
}

}  // namespace

int main(int argc, char** argv) {
    rt::registerRuntimeComponents();
    registerGameComponents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (bool inBands : {false, true}) {
        double best[3], share[2], allocs[3];
        timeFrames(best, share, allocs, inBands);
        std::printf("%s: frame %.3f ms; the effect with empty lists %.3f ms: adds %.1f %% (median of the rounds %.1f %%); "
                    "with 50 outlined %.3f ms: adds %.0f %% (median %.0f %%); heap allocations a frame %.1f / %.1f / %.1f\n",
                    inBands ? "in bands (as the game draws)" : "SDL alone", best[0], best[1],
                    (best[1] - best[0]) / best[0] * 100, share[0], best[2], (best[2] - best[0]) / best[0] * 100, share[1],
                    allocs[0], allocs[1], allocs[2]);
    }
    benchmark::Shutdown();
    return 0;
}
