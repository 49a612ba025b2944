#pragma once
// The one seedable random source of the game.
#include <cstdint>

namespace rt {

class Random {
public:
    static void seed(uint64_t s);
    static int range(int lo, int hiInclusive);  // uniform over [lo, hi]; lo > hi gives lo
    static float range(float lo, float hi);     // uniform between lo and hi
    static float value();                       // [0, 1]
};

}  // namespace rt
