// Quest progress and the store list, in process on the main scene: one progress step (what
// every enemy kill costs: three rows refreshed and the quests written) and one rebuild of the
// store's rows (every purchase and tab opening).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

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

struct Game {
    std::string dir;
    std::unique_ptr<rt::Scene> scene;
    Game() {
        dir = bench::makeTempDir();
        scene = bench::openGame(dir);
        scene->loadSceneFile("scenes/main");
        for (int i = 0; i < 5; ++i) step();
    }
    ~Game() {
        bench::closeGame(scene, dir);
    }
    void step() {
        bench::stepFrame(*scene);
    }
};

void BM_QuestProgressStep(benchmark::State& state) {
    Game g;
    engine* e = engine::getInstance();
    Qwerty::getCurrent()->userStage = 300;
    for (auto _ : state) {
        e->addQuestProgress(engine::quest_kill_enemies);
        rt::Prefs::instance().commitFrame();
    }
}
BENCHMARK(BM_QuestProgressStep)->Unit(benchmark::kMicrosecond);

void BM_StoreRebuild(benchmark::State& state) {
    Game g;
    engine* e = engine::getInstance();
    Qwerty::getCurrent()->userStage = 150;
    for (auto _ : state) {
        e->buildStoreRows();
        g.scene->runEndOfFrame();
    }
}
BENCHMARK(BM_StoreRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
