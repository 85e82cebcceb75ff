/*
 * Draws every number from one Mersenne Twister, built on first use and seeded from the clock until
 * InitState reseeds it.
 */
#include "engine/Random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return gen;
}
} // namespace

void Random::InitState(uint32_t seed) { Gen().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Both ends are inclusive here, so Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(Gen());
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    std::uniform_real_distribution<float> d(lo, hi);
    return d(Gen());
}

float Random::value() { return Range(0.0f, 1.0f); }

} // namespace engine
