#pragma once
// The window loop's clock: real time between turns of the loop becomes whole game steps of
// 1/60 s, whatever the display's rate. Time is counted in whole ticks of the performance
// counter, so nothing drifts: over any stretch the steps are exactly the elapsed 60ths.
// A turn runs at most four steps; time beyond that (a stall, a debugger) is dropped rather
// than made up in a burst.
#include <cstdint>

namespace rt {

class FixedStep {
public:
    static constexpr int stepsPerSecond = 60;
    static constexpr int maxStepsPerTurn = 4;

    explicit FixedStep(uint64_t ticksPerSecond);

    // `elapsedTicks` of real time since the last turn; returns the steps to run now.
    int advance(uint64_t elapsedTicks);
    // Forgets the time not yet stepped (after a pause: the time away is not made up).
    void reset() { pending_ = 0; }
    // Ticks of real time until the next step is due (the loop may sleep that long).
    uint64_t ticksToNextStep() const {
        uint64_t need = pending_ < ticksPerSecond_ ? ticksPerSecond_ - pending_ : 0;
        return (need + stepsPerSecond - 1) / stepsPerSecond;
    }

private:
    uint64_t ticksPerSecond_;
    uint64_t pending_ = 0;  // elapsed ticks not yet stepped, times stepsPerSecond
};

}  // namespace rt
