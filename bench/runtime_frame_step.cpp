// One frame step (starts, frame steps, due calls, end of frame) of a scene of 2000 objects
// with one component each. Goal: under 0.2 ms, and no heap allocation ("allocs/step").
#include <benchmark/benchmark.h>

#include "runtime/core/Clock.h"
#include "runtime/core/Scene.h"

#include "support/CountAllocations.h"

namespace {

struct Mover : rt::Component {
    float speed = 0.5f;
    void onUpdate() override {
        auto p = transform().localPosition();
        p.x += speed * rt::Clock::deltaTime();
        if (p.x > 1.6f) p.x = -1.6f;
        transform().setLocalPosition(p);
    }
};

void BM_FrameStep2000(benchmark::State& state) {
    rt::Clock::reset();
    rt::Scene scene;
    scene.makeCurrent();
    // A shape like the game's: a few canvases holding groups of objects.
    for (int c = 0; c < 4; ++c) {
        rt::Object* canvas = scene.createObject("Canvas");
        for (int g = 0; g < 10; ++g) {
            rt::Object* group = scene.createObject("Group", canvas);
            for (int i = 0; i < 50; ++i) scene.createObject("Item", group)->addComponent<Mover>();
        }
    }
    int total = 0;
    scene.walkAll([&](rt::Object& o) {
        total += static_cast<int>(o.components().size());
        return true;
    });
    if (total != 2000) state.SkipWithError("fixture is not 2000 components");
    long long steps = 0;
    const long long before = bench::allocations();
    bench::traceAllocationsFromHere();
    for (auto _ : state) {
        rt::Clock::advance(1.0 / 60);
        scene.step();
        scene.runEndOfFrame();
        ++steps;
    }
    bench::stopTracingAllocations();
    state.counters["allocs/step"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(steps);
    state.counters["components"] = total;
}
BENCHMARK(BM_FrameStep2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
