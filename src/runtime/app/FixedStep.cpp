#include "runtime/app/FixedStep.h"

namespace rt {

FixedStep::FixedStep(uint64_t ticksPerSecond) : ticksPerSecond_(ticksPerSecond > 0 ? ticksPerSecond : 1) {}

int FixedStep::advance(uint64_t elapsedTicks) {
    // More than a few steps' worth is dropped anyway; capping first keeps the product small.
    const uint64_t cap = ticksPerSecond_;  // one second
    if (elapsedTicks > cap) elapsedTicks = cap;
    pending_ += elapsedTicks * stepsPerSecond;
    uint64_t steps = pending_ / ticksPerSecond_;
    if (steps > uint64_t(maxStepsPerTurn)) {
        pending_ = 0;
        return maxStepsPerTurn;
    }
    pending_ -= steps * ticksPerSecond_;
    return int(steps);
}

}  // namespace rt
