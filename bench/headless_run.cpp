// The whole game binary run headless on the idle main screen for 6000 frame steps (100 s of
// play) with no screenshot, so no frame is drawn: start-up, steps and shutdown of the whole
// process. Goal: under 1 s. The same run drawing every frame is measured for 600 steps.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/BenchGame.h"
#include "support/Spawn.h"


namespace {

namespace fs = std::filesystem;

// Runs the binary with the arguments (its output thrown away); the seconds it took, or -1.
double runBinary(std::vector<std::string> args) {
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = bench::spawnQuiet(HOLDLINE_BINARY, std::move(args));
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(t1 - t0).count();
}

void headlessRun(benchmark::State& state, int frames, bool drawEveryFrame) {
    if (!getenv("HOLDLINE_ASSETS")) setenv("HOLDLINE_ASSETS", HOLDLINE_ASSETS, 1);
    for (auto _ : state) {
        std::string dir = bench::makeTempDir();
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--seed", "1", "--save-dir", dir};
        if (drawEveryFrame) args.push_back("--draw-every-frame");
        double s = runBinary(args);
        fs::remove_all(dir);
        if (s < 0) {
            state.SkipWithError("the game did not run to its end");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_HeadlessIdleRun6000Frames(benchmark::State& state) { headlessRun(state, 6000, false); }
BENCHMARK(BM_HeadlessIdleRun6000Frames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HeadlessIdleRun600FramesDrawn(benchmark::State& state) { headlessRun(state, 600, true); }
BENCHMARK(BM_HeadlessIdleRun600FramesDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
