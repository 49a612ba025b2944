// Waves, headless and in process: building the wave of a stage whose queue is full (500
// enemies: the queue, the band mix, the shuffle), and that plus creating all 500 enemies on
// the field (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/unit_enemy.h"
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

namespace {

namespace fs = std::filesystem;

struct MainScreen {
    std::string dir = bench::makeTempDir();
    std::unique_ptr<rt::Scene> scene;
    engine* e = nullptr;
    MainScreen() {
        scene = bench::openGame(dir);
        scene->loadSceneFile("scenes/main");
        step();
        e = engine::getInstance();
        // A stage of the 1970s (not a band start, so no scenery moves): more than 500 enemies meant, the queue full.
        Qwerty::getCurrent()->userStage = 1972;
    }
    ~MainScreen() {
        bench::closeGame(scene, dir);
    }
    void step() {
        bench::stepFrame(*scene);
    }
    // Off the field and out of the scene at once (outside the timed part).
    void clearField() {
        for (unit_enemy*& enemy : e->arrayActiveEnemy) {
            if (enemy) scene->destroyImmediate(enemy->object());
            enemy = nullptr;
        }
        e->arrayActiveEnemy.clear();
    }
};

void BM_BuildWaveOf500(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) {
        m.e->startStage();
        benchmark::DoNotOptimize(m.e->spawnQueue.data());
    }
    state.counters["enemies"] = m.e->enemiesLeft;
}
BENCHMARK(BM_BuildWaveOf500)->Unit(benchmark::kMicrosecond);

void BM_SpawnWaveOf500(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) {
        m.e->startStage();
        for (int kind : m.e->spawnQueue)
            if (kind != 0) benchmark::DoNotOptimize(m.e->spawnEnemy(kind));
        state.PauseTiming();
        m.clearField();
        state.ResumeTiming();
    }
    state.counters["enemies"] = m.e->enemiesLeft;
}
BENCHMARK(BM_SpawnWaveOf500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
