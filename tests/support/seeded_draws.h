// Puts a random roll of the game exactly where a test wants it: finds a seed of the game's one
// random source whose next draws are the wanted ones, then seeds the source with it. `draws`
// makes the same draws, in the same order, as the rule under test and says whether they came
// out as wanted; the order is the rule's own (the order its steps roll in). The search starts
// at `from`, so a test can take several different seeds.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/core/Random.h"

namespace gtest_support {

template <class F>
uint64_t seedFor(F draws, uint64_t from = 1, uint64_t limit = 400000) {
    for (uint64_t s = from; s < limit; ++s) {
        rt::Random::seed(s);
        if (draws()) {
            rt::Random::seed(s);
            return s;
        }
    }
    ADD_FAILURE() << "no seed below " << limit << " gives the wanted draws";
    return 0;
}

}  // namespace gtest_support
