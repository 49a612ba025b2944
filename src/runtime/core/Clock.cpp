#include "runtime/core/Clock.h"

namespace rt {
namespace {
double g_time = 0;
float g_delta = 0;
int64_t g_frames = 0;
}  // namespace

float Clock::time() { return static_cast<float>(g_time); }
double Clock::timeAsDouble() { return g_time; }
float Clock::deltaTime() { return g_delta; }
int64_t Clock::frameCount() { return g_frames; }

void Clock::advance(double dt) {
    if (!(dt >= 0)) dt = 0;  // negative or NaN steps do not move time
    g_time += dt;
    g_delta = static_cast<float>(dt);
    ++g_frames;
}

void Clock::reset() {
    g_time = 0;
    g_delta = 0;
    g_frames = 0;
}

}  // namespace rt
