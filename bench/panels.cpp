// The progression lists at their fullest (999 weapons, 99 guardians, 99 cards), headless:
// rebuilding each list (goal: under 5 ms), a frame step with the full list on screen (goal:
// inside the 16.7 ms frame budget), and the same frame drawn by the software renderer at
// 540 x 960, next to the frame of the same tab with an empty list (the difference is what
// the list costs to draw; the rest is the software renderer's fill of the screen).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../tests/panels/far_save.h"
#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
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
#include "strings/Ui.h"

#include "support/BenchGame.h"

namespace {

namespace fs = std::filesystem;

// The main scene on a save whose every list is full.
struct FullGame {
    std::string dir = bench::makeTempDir();
    std::unique_ptr<rt::Scene> scene;
    engine* e = nullptr;
    FullGame(int w, int h, bool full = true) {
        scene = bench::openGame(dir, w, h);
        Qwerty& q = *Qwerty::getCurrent();
        far_save::fill(q, 420);
        if (!full) {
            q.userWeapons.fill(unit_hero::weapon_0_none);
            q.userGuardianList.fill(Qwerty::guardian_none);
            q.userCardList.fill(Qwerty::cards_none);
        }
        for (auto& w : q.userWeapons)
            if (full) w = unit_hero::weapon_2_revolver;
        for (int i = 0; i < (full ? Qwerty::guardianSlots : 0); ++i) {
            q.userGuardianList[static_cast<size_t>(i)] = static_cast<Qwerty::Guardians>(1 + i % 35);
            q.userGuardianLevel[static_cast<size_t>(i)] = 1 + i % 9;
        }
        for (int i = 0; i < (full ? Qwerty::cardSlots : 0); ++i) {
            q.userCardList[static_cast<size_t>(i)] = static_cast<Qwerty::Cards>(1 + i % 20);
            q.userCardNumber[static_cast<size_t>(i)] = 1 + i;
        }
        scene->loadSceneFile("scenes/main");
        e = engine::getInstance();
        for (int i = 0; i < 5; ++i) step();
    }
    ~FullGame() {
        bench::closeGame(scene, dir);
    }
    void step() {
        bench::stepFrame(*scene);
    }
};

// One rebuild of a list, the old rows' destruction at the end of the frame included.
template <void (engine::*Rebuild)()>
void BM_Rebuild(benchmark::State& state) {
    FullGame g(540, 960);
    for (auto _ : state) {
        (g.e->*Rebuild)();
        g.scene->runEndOfFrame();
    }
}
BENCHMARK_TEMPLATE(BM_Rebuild, &engine::refreshWeaponList)->Name("RebuildWeaponList999")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Rebuild, &engine::refreshGuardianList)->Name("RebuildGuardianList99")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Rebuild, &engine::refreshCardList)->Name("RebuildCardList99")->Unit(benchmark::kMillisecond);

void BM_RebuildAllThreeLists(benchmark::State& state) {
    FullGame g(540, 960);
    for (auto _ : state) {
        g.e->refreshWeaponList();
        g.e->refreshGuardianList();
        g.e->refreshCardList();
        g.scene->runEndOfFrame();
    }
}
BENCHMARK(BM_RebuildAllThreeLists)->Unit(benchmark::kMillisecond);

// A frame step (input, start hooks, frame steps with the lists' layout, delayed calls, end of
// frame) with a full list on its tab, nothing drawn.
void BM_FrameStepWithFullList(benchmark::State& state, std::string_view tab) {
    FullGame g(540, 960);
    g.e->switchTab(std::string(tab));
    g.step();
    for (auto _ : state) g.step();
}
BENCHMARK_CAPTURE(BM_FrameStepWithFullList, Weapons999, strings::ui::tabUnit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameStepWithFullList, Guardians99, strings::ui::tabGuardian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameStepWithFullList, Cards99, strings::ui::tabCard)->Unit(benchmark::kMillisecond);

// A frame stepped and drawn with the tab's list full (range 1) or empty (range 0).
void BM_FrameDrawn(benchmark::State& state, std::string_view tab) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    rt::RenderSystem::init(renderer);
    {
        FullGame g(540, 960, state.range(0) != 0);
        g.e->switchTab(std::string(tab));
        g.step();
        rt::RenderSystem::renderFrame(*g.scene);  // textures and text made once
        for (auto _ : state) {
            g.step();
            rt::RenderSystem::renderFrame(*g.scene);
            SDL_RenderFlush(renderer);
        }
    }
    rt::RenderSystem::shutdown();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK_CAPTURE(BM_FrameDrawn, Weapons, strings::ui::tabUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameDrawn, Guardians, strings::ui::tabGuardian)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameDrawn, Cards, strings::ui::tabCard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
