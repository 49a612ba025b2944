#pragma once
// Engine time. It runs on while the game itself is paused (the game keeps its own play clock).
#include <cstdint>

namespace rt {

class Clock {
public:
    static float time();              // seconds since start, at the start of this frame step
    static double timeAsDouble();
    static float deltaTime();         // duration of this frame step (1/60 s at the fixed step)
    static int64_t frameCount();      // frame steps since start
    // The app advances the clock once per frame step.
    static void advance(double dt);
    static void reset();
};

}  // namespace rt
