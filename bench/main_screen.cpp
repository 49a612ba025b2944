// The main screen, headless: the cost of an idle frame step (goal: under 0.3 ms), of drawing
// a frame at 540 x 960 (goal: under 4 ms) and 1080 x 1920 (reported), each against the
// triangle-only drawing, and of starting the game up to its first presented frame
// with the whole main scene (goal: under 300 ms). Then the idle screen drawn as the game
// draws it on the software frame (in bands): every frame whole against only the rows that
// changed since the last, printed as a ratio with the rows drawn a frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
#include "runtime/app/App.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screen.h"
#include "runtime/resources/Resources.h"

#include "support/BenchGame.h"
#include "support/CountAllocations.h"

namespace {

namespace fs = std::filesystem;

// The main scene loaded in this process, on a headless screen of w x h pixels.
struct MainScreen {
    std::string dir = bench::makeTempDir();
    std::unique_ptr<rt::Scene> scene;
    MainScreen(int w, int h) {
        scene = bench::openGame(dir, w, h);
        scene->loadSceneFile("scenes/main");
        // Past the start-up's one-time events (the video placement loads, the first
        // tweens): what is counted is the steady screen.
        for (int i = 0; i < 300; ++i) step();
    }
    ~MainScreen() {
        bench::closeGame(scene, dir);
    }
    void step() {
        bench::stepFrame(*scene);
    }
};

// Heap allocations per step are counted ("allocs/step", goal: none); an undrawn step lays
// the scene out as the app's loop does.
void BM_IdleMainScreenFrameStep(benchmark::State& state) {
    MainScreen m(540, 960);
    long long steps = 0, before = bench::allocations();
    bench::traceAllocationsFromHere();
    for (auto _ : state) {
        m.step();
        rt::RenderSystem::layoutFrame(*m.scene);
        ++steps;
    }
    bench::stopTracingAllocations();
    state.counters["allocs/step"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_IdleMainScreenFrameStep)->Unit(benchmark::kMicrosecond);

// A software renderer into a w x h surface; `inBands`: the surface is the software frame
// the game draws in bands (as a window without a GPU does), else SDL alone draws into it.
struct SoftwareFrame {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SoftwareFrame(int w, int h, bool inBands = true) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        rt::RenderSystem::init(renderer, inBands ? surface : nullptr);
    }
    ~SoftwareFrame() {
        rt::RenderSystem::setChangedRowsOnly(true);
        rt::RenderSystem::shutdown();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // One step drawn; returns the rows drawn again.
    int frame(MainScreen& m) {
        static std::vector<std::pair<int, int>> rows;
        m.step();
        rt::RenderSystem::renderFrame(*m.scene);
        if (!rt::RenderSystem::rowsToShow(rows)) return surface->h;
        int n = 0;
        for (auto [y0, y1] : rows) n += y1 - y0;
        return n;
    }
};

// One frame step and its drawing into a software surface of w x h pixels; the third argument
// 1 draws axis-aligned quads as rectangles (the game's way), 0 every quad as triangles (as
// before rectangles were drawn apart: the yardstick of the ratio).
void BM_MainScreenFrameDrawn(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    SoftwareFrame f(w, h, false);
    rt::RenderSystem::setRectanglePath(state.range(2) != 0);
    {
        MainScreen m(w, h);
        // Textures and texts made once, every size of a pulsing text among them.
        for (int i = 0; i < 180; ++i) {
            m.step();
            rt::RenderSystem::renderFrame(*m.scene);
        }
        long long frames = 0, before = bench::allocations();
        bench::traceAllocationsFromHere();
        for (auto _ : state) {
            m.step();
            rt::RenderSystem::renderFrame(*m.scene);
            SDL_RenderFlush(f.renderer);
            ++frames;
        }
        bench::stopTracingAllocations();
        state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
        auto st = rt::RenderSystem::lastFrameStats();
        state.counters["rectangles"] = st.copyCalls;
        state.counters["triangleBatches"] = st.geometryCalls;
    }
    rt::RenderSystem::setRectanglePath(true);
}
BENCHMARK(BM_MainScreenFrameDrawn)
    ->ArgNames({"w", "h", "rects"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond);

// The whole start-up as the game runs it: App::run of one frame (a new save each time).
void BM_StartUpToFirstPresentedFrame(benchmark::State& state) {
    if (!getenv("HOLDLINE_ASSETS")) setenv("HOLDLINE_ASSETS", HOLDLINE_ASSETS, 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        std::string dir = bench::makeTempDir();
        rt::AppOptions o;
        o.headless = true;
        o.frames = 1;
        o.seedGiven = true;
        o.saveDir = dir;
        Qwerty::discardCurrentForTests();
        auto t0 = std::chrono::steady_clock::now();
        rt::App::run(o, &registerGameComponents);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_StartUpToFirstPresentedFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The idle main screen on the software frame (the game's own drawing, in bands, as a window
// without a GPU draws it): a frame step and its drawing, every frame drawn whole (`rows` 0)
// or only where it changed (1). Counters: the rows drawn again a frame, heap allocations.
// At 1080 x 1920 the screen's list is as heavy as a battle's and is streamed to the threads
// as it is recorded: drawn whole either way.
void BM_IdleMainScreenOnTheSoftwareFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    SoftwareFrame f(w, h);
    rt::RenderSystem::setChangedRowsOnly(state.range(2) != 0);
    {
        MainScreen m(w, h);
        for (int i = 0; i < 180; ++i) f.frame(m);
        long long frames = 0, rows = 0, before = bench::allocations();
        bench::traceAllocationsFromHere();
        for (auto _ : state) {
            rows += f.frame(m);
            ++frames;
        }
        bench::stopTracingAllocations();
        state.counters["allocs/frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
        state.counters["rows/frame"] = static_cast<double>(rows) / static_cast<double>(frames);
    }
}
BENCHMARK(BM_IdleMainScreenOnTheSoftwareFrame)
    ->ArgNames({"w", "h", "rows"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond);

// The same two ways timed alike, the best of a few rounds (the machine may be shared).
void printChangedRowsRatio(int w, int h) {
    SoftwareFrame f(w, h);
    MainScreen m(w, h);
    for (int i = 0; i < 180; ++i) f.frame(m);
    auto time = [&](bool rowsOnly, double& rowsPerFrame) {
        rt::RenderSystem::setChangedRowsOnly(rowsOnly);
        double best = 1e30;
        long long rows = 0, frames = 0;
        for (int round = 0; round < 5; ++round) {
            const int n = 120;
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < n; ++i) rows += f.frame(m);
            frames += n;
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n);
        }
        rowsPerFrame = static_cast<double>(rows) / static_cast<double>(frames);
        return best;
    };
    double wholeRows = 0, changedRows = 0;
    const double whole = time(false, wholeRows);
    const double changed = time(true, changedRows);
    std::printf("idle main screen at %dx%d on the software frame, step and drawing: every frame whole %.3f ms, only the"
                " changed rows %.3f ms (%.1f of %d rows a frame): ratio %.2f\n",
                w, h, whole, changed, changedRows, h, changed / whole);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printChangedRowsRatio(540, 960);
    printChangedRowsRatio(1080, 1920);
    benchmark::Shutdown();
    return 0;
}
