// A field of 300 enemies on the real main scene, headless: 100 walking in from far away,
// 100 striking the Wall and 100 throwing at it, with the spawner running and the heroes
// holding their fire. Measures the logic frame step (goal: under 0.3 ms on one core) and
// counts heap allocations per steady-state step (goal: none).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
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
#include "runtime/render/Screen.h"
#include "runtime/resources/Resources.h"

#include "support/BenchGame.h"

// Heap allocations, counted over the whole program.
#include "support/CountAllocations.h"

namespace {

namespace fs = std::filesystem;
using E = unit_enemy;

struct Field {
    std::string dir;
    std::unique_ptr<rt::Scene> scene;
    engine* e = nullptr;

    explicit Field(bool withEnemies = true, bool damageNumbers = true) {
        dir = bench::makeTempDir();
        scene = bench::openGame(dir);
        Qwerty& q = *Qwerty::getCurrent();
        q.userStage = 5;
        q.userEnemyHP = big_int_tamsu(1000);
        q.opt_damageNumber = damageNumbers;
        scene->loadSceneFile("scenes/main");
        step();
        e = engine::getInstance();
        e->isGameStarted = true;
        // The spawner runs with its field full.
        e->countEnemies = 300;
        e->enemiesLeft = 100000;
        for (int i = 0; i < 5; ++i)
            if (unit_hero* h = q.userHeroes[static_cast<size_t>(i)].get()) {
                h->isCursed = true;  // no hero fires
                h->maxHP = h->currentHP = big_int_tamsu(1e300);
                h->defense = big_int_tamsu(0);
            }
        if (!withEnemies) {
            for (int i = 0; i < 600; ++i) step();
            return;
        }
        unit_hero* wall = q.userHeroes[0].get();
        rt::Vec3 w = wall->transform().localPosition();
        auto at = [&](int kind, float x, float y) {
            unit_enemy* en = e->spawnEnemy(kind);
            en->transform().setLocalPosition({x, y, y * 100});
            return en;
        };
        for (int i = 0; i < 100; ++i) {
            float y = 0.7f + 0.011f * static_cast<float>(i);
            at(i % 2 ? E::enemy_ZombieNormal : E::enemy_zombieSneaker, 60.0f + 0.1f * static_cast<float>(i), y);
            at(i % 2 ? E::enemy_worker : E::enemy_hellhound, w.x + 0.2f, y);
            at(i % 2 ? E::enemy_zombieThrower : E::enemy_gunner, w.x + 0.95f, y);
        }
        // Into the steady state: every striker and thrower has fired several times.
        for (int i = 0; i < 600; ++i) step();
    }
    ~Field() {
        bench::closeGame(scene, dir);
    }
    void step() {
        bench::stepFrame(*scene);
    }
};

void BM_ThreeHundredEnemiesFrameStep(benchmark::State& state) {
    Field f(true, state.range(0) != 0);
    const size_t poolBefore = f.e->array_damage_number.size();
    long long frames = 0, before = bench::allocations();
    bench::traceAllocationsFromHere();
    for (auto _ : state) {
        f.step();
        ++frames;
    }
    bench::stopTracingAllocations();
    long long made = bench::allocations() - before;
    state.counters["allocs/frame"] = frames ? static_cast<double>(made) / static_cast<double>(frames) : 0;
    int alive = 0;
    for (auto* en : f.e->arrayActiveEnemy) alive += en && !en->isRemoved;
    state.counters["enemies"] = alive;
    // The damage numbers' pool, and how many members it took on during the timed steps.
    state.counters["numberPool"] = static_cast<double>(f.e->array_damage_number.size());
    state.counters["poolGrowth"] = static_cast<double>(f.e->array_damage_number.size() - poolBefore);
}
// Argument: damage numbers on (1) or off (0); their pool's objects allocate when they show.
BENCHMARK(BM_ThreeHundredEnemiesFrameStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same field without enemies: what the rest of the frame step costs and allocates.
void BM_EmptyFieldFrameStep(benchmark::State& state) {
    Field f(false);
    long long frames = 0, before = bench::allocations();
    bench::traceAllocationsFromHere();
    for (auto _ : state) {
        f.step();
        ++frames;
    }
    bench::stopTracingAllocations();
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(bench::allocations() - before) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_EmptyFieldFrameStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
