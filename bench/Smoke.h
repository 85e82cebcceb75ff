#pragma once
// CI's smoke run (BENCH_SMOKE set) runs each benchmark of a fixed count once: it checks that every
// benchmark still runs and succeeds, not what it measures.
#include <cstdlib>

inline int FixedIterations(int n) {
    const char* smoke = std::getenv("BENCH_SMOKE");
    return smoke && *smoke ? 1 : n;
}
