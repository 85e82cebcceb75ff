// Cost of one analytics event on the frame that sends it (a design event: one text), with the
// events file kept bounded by its roll-over.
#include "sdk/analytics/AnalyticsSink.h"

#include "ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/headless/HeadlessBackend.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void Run(benchmark::State& state, std::size_t maxFileBytes) {
    engine::Log::SetEnabled(false);
    ScratchFolder scratch("analytics_bench");
    engine::Engine engine{std::make_unique<engine::HeadlessBackend>()};
    const std::size_t kept = sdk::AnalyticsSink::maxFileBytes;
    sdk::AnalyticsSink::maxFileBytes = maxFileBytes;
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sdk::SecondAnalytics::NewDesignEvent("BoosterUse:Hammer:Level_" + std::to_string(++n % 3000)));
    auto size = [](const std::filesystem::path& file) {
        std::error_code ec;
        auto bytes = std::filesystem::file_size(file, ec);
        return ec ? 0.0 : static_cast<double>(bytes);
    };
    state.counters["file_bytes"] = size(sdk::AnalyticsSink::EventsFile());
    state.counters["older_file_bytes"] = size(sdk::AnalyticsSink::OlderEventsFile());
    sdk::AnalyticsSink::maxFileBytes = kept;
}

// At the game's cap (4 MB): the file rolls over about every 40,000 events.
void BM_DesignEvent(benchmark::State& state) { Run(state, sdk::AnalyticsSink::maxFileBytes); }
BENCHMARK(BM_DesignEvent)->Unit(benchmark::kMicrosecond);

// With a cap of 16 KB the file rolls over about every 160 events: the roll-over's own cost shows.
void BM_DesignEventRollingOften(benchmark::State& state) { Run(state, 16 * 1024); }
BENCHMARK(BM_DesignEventRollingOften)->Unit(benchmark::kMicrosecond);

} // namespace
