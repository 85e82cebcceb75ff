#pragma once
// One seedable random source for the whole game, so that a seeded test sees the same draws.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Integers from [lo, hi); lo when the range is empty.
    static int Range(int lo, int hi);
    // Floats from [lo, hi].
    static float Range(float lo, float hi);
    // A float from [0, 1].
    static float value();
};

} // namespace engine
