#include "runtime/core/Random.h"

#include <random>

namespace rt {
namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(5489u);
    return e;
}
}  // namespace

void Random::seed(uint64_t s) { engine().seed(s); }

// Our own reductions rather than the library's distributions, so that the same seed gives
// the same draws with every standard library.
int Random::range(int lo, int hiInclusive) {
    if (lo >= hiInclusive) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiInclusive) - lo) + 1;
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;  // reject the uneven tail
    uint64_t r;
    do r = engine()(); while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(engine()() >> 40) / 16777215.0f;
}

float Random::range(float lo, float hi) {
    float t = value();
    float v = lo + (hi - lo) * t;
    // Rounding must not carry the value past the far bound.
    float mn = lo < hi ? lo : hi, mx = lo < hi ? hi : lo;
    return v < mn ? mn : (v > mx ? mx : v);
}

}  // namespace rt
