// The peak resident memory of a level: the play scene with the largest shipped level, played to
// its end by the bot on the headless engine. The program measures nothing else, so the process's
// peak (getrusage) is the level's; the resident size before the level is given beside it.
#include "support/BotLevel.h"

#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <string>

#include "ScratchFolder.h"

namespace {

// The process's resident size now, from /proc (kB), or 0 when it cannot be read.
double ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double kb = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

double PeakKb() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss);  // kB on Linux
}

void BM_LargestLevelPeakMemory(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    ScratchFolder data("level_memory_bench");
    const int level = testsupport::LargestShippedLevel();
    const double before = ResidentKb();
    for (auto _ : state) {
        const std::string why = testsupport::RunFailure(testsupport::PlayShippedLevel(level, 1));
        if (!why.empty()) state.SkipWithError(why.c_str());
    }
    state.counters["level"] = level;
    state.counters["rss_before_mb"] = before / 1024;
    state.counters["peak_rss_mb"] = PeakKb() / 1024;
    state.counters["level_adds_mb"] = (PeakKb() - before) / 1024;
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_LargestLevelPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
