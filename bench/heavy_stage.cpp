// The heavy stage on the real main scene, headless: 300 enemies, 300 hero bullets, 100 enemy
// bullets, 500 drops and about 300 damage numbers in flight.
//  - BM_HeavyStageLogicStep: one frame step without drawing (goal: under 1 ms on one core),
//    with the heap allocations made during a steady step ("allocs/step", from the 1000th step
//    on; aim: none).
//  - BM_HeavyStageDrawn/W/H: the same frame drawn with the software renderer, and
//    BM_HeavyStageBareGeometry/W/H: the very quads of that frame (recorded from the runtime's
//    SDL_RenderGeometry calls, the frame drawn once as triangles) sent straight to
//    SDL_RenderGeometry; the ratio is printed at the end.
//  - At the end, the drawn frame on one thread against the machine's bands (the software frame
//    drawn in bands on several threads; goal: 4 ms at 540x960, 8 ms at 1080x1920), and the
//    ratio of the two. HOLDLINE_DRAW_BANDS=n forces n bands for the whole run.
// The crowd is kept at its size between steps (outside the timed part): enemies have hit
// points no shot can take, heroes stay immune, and spent bullets and credited drops are sent
// again.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "battle/DropItem.h"
#include "battle/unit_bullet.h"
#include "battle/unit_bullet_enemy.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screen.h"
#include "runtime/resources/Resources.h"
#include "strings/Data.h"

#include "support/BenchGame.h"

// ---- heap allocations, counted over the whole program (HOLDLINE_TRACE_ALLOCATIONS=N traces
// the first N made inside the logic steps) ------------------------------------------------------------
#include "support/CountAllocations.h"

// ---- the runtime's geometry calls, recorded on request (linked with --wrap) ------------------
namespace {
struct Batch {
    SDL_Texture* tex;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
};
bool recording = false;
std::vector<Batch> recorded;
}  // namespace

extern "C" int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
extern "C" int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx,
                                         int ni) {
    if (recording) {
        Batch b{t, std::vector<SDL_Vertex>(v, v + nv), {}};
        if (idx) b.idx.assign(idx, idx + ni);
        recorded.push_back(std::move(b));
    }
    return __real_SDL_RenderGeometry(r, t, v, nv, idx, ni);
}

namespace {

namespace fs = std::filesystem;

constexpr int kEnemies = 300, kHeroBullets = 300, kEnemyBullets = 100, kDrops = 500;

struct HeavyStage {
    std::string dir = bench::makeTempDir("holdline-heavy");
    std::unique_ptr<rt::Scene> scene;
    engine* e = nullptr;
    std::vector<unit_enemy*> enemies;
    std::vector<unit_hero*> heroes;
    std::vector<rt::Ref<unit_bullet_enemy>> enemyBullets;

    HeavyStage(int w, int h) {
        scene = bench::openGame(dir, w, h);
        rt::Random::seed(11);
        Qwerty* q = Qwerty::getCurrent();
        q->userStage = 149;
        q->userEnemyHP = big_int_tamsu(1e30);  // no shot ends an enemy
        for (int i = 1; i < 5; ++i)
            if (auto* hero = q->userHeroes[i].get()) hero->isUnlocked = true;
        scene->loadSceneFile("scenes/main");
        step();
        e = engine::getInstance();
        e->startNextStage();
        e->spawnQueue.fill(0);  // the crowd below is the whole stage
        for (int i = 0; i < 5; ++i)
            if (auto* hero = q->userHeroes[i].get()) heroes.push_back(hero);
        for (int i = 0; i < kEnemies; ++i) {
            unit_enemy* en = e->spawnEnemy(unit_enemy::enemy_ZombieNormal);
            en->transform().setLocalPosition(
                {rt::Random::range(-0.6f, 1.8f), rt::Random::range(0.6f, 1.8f), 0});
            enemies.push_back(en);
        }
        e->enemiesLeft = kEnemies;
        for (int i = 0; i < 300; ++i) {
            refill();
            step();
        }
    }
    ~HeavyStage() {
        bench::closeGame(scene, dir);
    }
    void step() {
        bench::stepFrame(*scene);
    }
    static bool live(rt::Object* o) { return o && o->activeInHierarchy(); }
    unit_enemy* anyEnemy() { return enemies[static_cast<size_t>(rt::Random::range(0, kEnemies - 1))]; }
    unit_hero* anyShooter() { return heroes[static_cast<size_t>(rt::Random::range(1, static_cast<int>(heroes.size()) - 1))]; }

    // Keeps the crowd at its size: heroes immune, bullets and drops sent again.
    void refill() {
        for (unit_hero* h : heroes) {
            h->_immuneCountdown = 1000;
            h->isDead = false;
        }
        int heroBullets = 0;
        for (auto& b : e->array_unit_bullet)
            if (b && live(b->object())) ++heroBullets;
        for (; heroBullets < kHeroBullets; ++heroBullets)
            e->getPooledBullet()->launch(anyShooter(), anyEnemy(), unit_bullet::bullet_normal);
        std::erase_if(enemyBullets, [](const rt::Ref<unit_bullet_enemy>& b) { return !b || !live(b->object()); });
        while (enemyBullets.size() < kEnemyBullets) {
            rt::Object* o = rt::scene().createObject("enemyBullet");
            auto* b = o->addComponent<unit_bullet_enemy>();
            b->launch(anyEnemy(), heroes[static_cast<size_t>(rt::Random::range(0, 1))],
                      unit_bullet_enemy::bullet_ice);
            enemyBullets.emplace_back(b);
        }
        int drops = 0;
        for (auto& d : e->array_drop_item)
            if (d && d->isActive && live(d->object())) ++drops;
        for (; drops < kDrops; ++drops) {
            DropItem* d = e->getPooledDrop();
            d->spawn(static_cast<DropItem::DropType>(rt::Random::range(0, 17)), big_int_tamsu(5), anyEnemy());
        }
    }
    // Exactly `kNumbers` damage numbers in flight: hits of the refill make the missing ones.
    static constexpr int kNumbers = 300;
    void refillNumbers() {
        Qwerty* q = Qwerty::getCurrent();
        const bool was = q->opt_damageNumber;
        q->opt_damageNumber = true;
        for (int n = liveNumbers(); n < kNumbers; ++n) {
            big_int_tamsu hit(1);
            anyEnemy()->takeDamage(hit, nullptr);
        }
        q->opt_damageNumber = was;
    }
    int liveNumbers() const {
        int n = 0;
        for (auto& o : e->array_damage_number)
            if (o && o->activeInHierarchy()) ++n;
        return n;
    }
};

// numbered = false: 300 numbers kept in flight by the refill, none made by the step's own
// hits; true: every hit of the step shows its number, as in the game (far more than 300).
void heavyLogicStep(benchmark::State& state, bool numbered) {
    HeavyStage s(540, 960);
    Qwerty::getCurrent()->opt_damageNumber = numbered;
    // Allocations are counted in steady steps, from step 1000 on (the first ones make what a
    // battle makes once: effects' first instances, lists at their first size); those of the
    // first steps are shown apart.
    constexpr long kSteadyFrom = 1000;
    long allocs = 0, warmupAllocs = 0, steps = 0, numbers = 0;
    bench::traceAllocationsFromHere();
    long long traces = bench::allocationTracesLeft.exchange(0);
    for (auto _ : state) {
        s.refill();
        if (!numbered) s.refillNumbers();
        numbers += s.liveNumbers();
        auto t0 = std::chrono::steady_clock::now();
        const long long before = bench::allocations();
        const bool traced = steps >= kSteadyFrom;  // traced inside steady steps only
        if (traced) bench::allocationTracesLeft = traces;
        s.step();
        if (traced) traces = std::max(0LL, bench::allocationTracesLeft.load());
        bench::stopTracingAllocations();
        auto t1 = std::chrono::steady_clock::now();
        (steps >= kSteadyFrom ? allocs : warmupAllocs) += bench::allocations() - before;
        ++steps;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const long steady = std::max(0L, steps - kSteadyFrom);
    // A run too short to reach its steady steps shows the allocations of all its steps.
    state.counters["allocs/step"] = steady ? static_cast<double>(allocs) / static_cast<double>(steady)
                                           : static_cast<double>(warmupAllocs) / static_cast<double>(std::max(1L, steps));
    state.counters["steady steps"] = static_cast<double>(steady);
    state.counters["warm-up allocs"] = static_cast<double>(warmupAllocs);
    state.counters["numbers"] = static_cast<double>(numbers) / static_cast<double>(steps);
    state.counters["enemies"] = static_cast<double>(s.enemies.size());
}
void BM_HeavyStageLogicStep(benchmark::State& state) { heavyLogicStep(state, false); }
void BM_HeavyStageLogicStepEveryHitNumbered(benchmark::State& state) { heavyLogicStep(state, true); }
BENCHMARK(BM_HeavyStageLogicStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HeavyStageLogicStepEveryHitNumbered)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One heavy frame drawn at w x h, and the same quads sent bare; both repeated.
struct Drawn {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<HeavyStage> stage;
    Drawn(int w, int h) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        rt::RenderSystem::init(renderer, surface);
        stage = std::make_unique<HeavyStage>(w, h);
        stage->refill();
        stage->refillNumbers();
        rt::RenderSystem::renderFrame(*stage->scene);  // textures and texts made once
        // Recorded as triangles, every quad of the frame goes through SDL_RenderGeometry.
        rt::RenderSystem::setRectanglePath(false);
        recorded.clear();
        recording = true;
        rt::RenderSystem::renderFrame(*stage->scene);
        recording = false;
        rt::RenderSystem::setRectanglePath(true);
    }
    ~Drawn() {
        stage.reset();
        rt::RenderSystem::shutdown();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The frame as the runtime draws it.
    void draw() {
        rt::RenderSystem::renderFrame(*stage->scene);
        SDL_RenderFlush(renderer);
    }
    // The recorded quads of the frame, straight to SDL.
    void sendBare() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (auto& b : recorded)
            __real_SDL_RenderGeometry(renderer, b.tex, b.verts.data(), static_cast<int>(b.verts.size()),
                                      b.idx.empty() ? nullptr : b.idx.data(), static_cast<int>(b.idx.size()));
        SDL_RenderFlush(renderer);
    }
};

void BM_HeavyStageDrawn(benchmark::State& state) {
    Drawn d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) d.draw();
    size_t quads = 0;
    for (auto& b : recorded) quads += (b.idx.empty() ? b.verts.size() : b.idx.size()) / 6;
    state.counters["batches"] = static_cast<double>(recorded.size());
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_HeavyStageDrawn)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_HeavyStageBareGeometry(benchmark::State& state) {
    Drawn d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) d.sendBare();
}
BENCHMARK(BM_HeavyStageBareGeometry)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The drawn frame against its quads sent bare, timed the same way outside the runner.
void printDrawRatio(int w, int h) {
    Drawn d(w, h);
    auto time = [&](auto&& frame) {
        const int n = 10;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n;
    };
    double drawn = time([&] { d.draw(); });
    double bare = time([&] { d.sendBare(); });
    std::printf("heavy frame at %dx%d: drawn %.1f ms, its quads bare through SDL_RenderGeometry %.1f ms: ratio %.2f\n",
                w, h, drawn, bare, drawn / bare);
}

// One thread against the machine's bands, the same frame, timed alike (the best of a few
// rounds: the machine may be shared).
void printBandRatio(int w, int h) {
    Drawn d(w, h);
    auto time = [&](int bands) {
        rt::RenderSystem::setDrawBands(bands);
        d.draw();  // the threads started, the copies made
        double best = 1e30;
        for (int round = 0; round < 5; ++round) {
            const int n = 10;
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < n; ++i) d.draw();
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n);
        }
        return best;
    };
    double one = time(1);
    double many = time(0);
    int bands = rt::RenderSystem::drawBands();
    const long long before = bench::allocations();  // a steady frame drawn in bands allocates nothing
    for (int i = 0; i < 10; ++i) d.draw();
    const long long made = bench::allocations() - before;
    std::printf("heavy frame at %dx%d in software: one thread %.2f ms, %d bands on the machine's threads %.2f ms: ratio %.2f"
                " (%.1f allocations a frame)\n",
                w, h, one, bands, many, many / one, static_cast<double>(made) / 10);
    rt::RenderSystem::setDrawBands(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (!getenv("HOLDLINE_ASSETS")) setenv("HOLDLINE_ASSETS", HOLDLINE_ASSETS, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printDrawRatio(540, 960);
    printDrawRatio(1080, 1920);
    if (!getenv("HOLDLINE_DRAW_BANDS")) {
        printBandRatio(540, 960);
        printBandRatio(1080, 1920);
    }
    benchmark::Shutdown();
    return 0;
}
