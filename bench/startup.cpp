// Start-up of the whole game, headless, in-process: App::run of one frame (SDL, the save
// store, component registration, the main scene and the controller's start-up sequence, one
// frame step, its drawing and presenting, then the shutdown). Goal: under 300 ms.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/Register.h"
#include "runtime/app/App.h"
#include "runtime/core/Log.h"

#include "support/BenchGame.h"

namespace {

namespace fs = std::filesystem;

// One run of one frame; returns the seconds from the call until the run is over (the first
// frame presented, then the shutdown: an upper bound of the start-up).
double startOnce(const std::string& saveDir) {
    rt::AppOptions o;
    o.headless = true;
    o.frames = 1;
    o.seedGiven = true;
    o.saveDir = saveDir;
    auto t0 = std::chrono::steady_clock::now();
    rt::App::run(o, &registerGameComponents);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

void prepare() {
    if (!getenv("HOLDLINE_ASSETS")) setenv("HOLDLINE_ASSETS", HOLDLINE_ASSETS, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rt::Log::setEcho(false);
}

// A first launch: no save yet, so the game builds and saves a new one.
void BM_StartupFirstLaunch(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        std::string dir = bench::makeTempDir();
        state.SetIterationTime(startOnce(dir));
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_StartupFirstLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A returning player: the save of an earlier run is loaded.
void BM_StartupWithSave(benchmark::State& state) {
    prepare();
    std::string dir = bench::makeTempDir();
    startOnce(dir);
    for (auto _ : state) state.SetIterationTime(startOnce(dir));
    fs::remove_all(dir);
}
BENCHMARK(BM_StartupWithSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
