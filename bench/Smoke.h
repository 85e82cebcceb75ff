#pragma once
// CI's smoke run (BENCH_SMOKE set) runs each benchmark of a fixed count once: it checks that every
// benchmark still runs and succeeds, not what it measures.
#include <cstdlib>

inline bool SmokeRun() {
    const char* smoke = std::getenv("BENCH_SMOKE");
    return smoke && *smoke;
}

inline int FixedIterations(int n) { return SmokeRun() ? 1 : n; }
