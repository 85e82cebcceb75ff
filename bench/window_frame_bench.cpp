// What a frame of the real window costs, measured from outside: the game program runs a level
// under the display (Xvfb in a check; SDL then draws through software OpenGL, as on a machine
// without a GPU) with the window probe preloaded, and the figures are the process's own:
//  - CPU per frame over the frames after a warm-up (every thread of the process: the driver's too),
//  - draw calls and texture changes per frame, the share of frames shown (a frame that shows what
//    the window shows already is not drawn), uploads after the warm-up, C++ allocations per frame,
//  - peak resident memory, textures alive at their peak,
//  - start to the first shown frame, and the last frame to the end of the process.
// The start-up is also measured for a bare SDL program (bench/bare_window: a window, a renderer,
// one frame) in the same turns, and the game's first shown frame is given as a ratio to it: for a
// first start (no rasterised art in the cache folder) and a second one (the cache the first left).
// Every run has a cache folder (XDG_CACHE_HOME) of its own: empty for a first start, else one kept
// for the scenario and filled by a run before the measured ones.
// With FRAME_BENCH_BASELINE set to another build's program, every figure is measured for it too,
// run for run in turns with ours, so both see the same machine: before_* beside after_*.
//
// The scenes: the largest level idle, the first start (which goes straight into level 1), the start
// screen and the map as a returning player sees them, and a busy cascade: level 29 (9 x 9, five
// colours, plain cells) played by the probe, which reads the cells' colours off the frame and
// makes the move that lines up the most whenever the board stands still.
//
//   xvfb-run -a build/release/bench/window_frame_bench
//   FRAME_BENCH_BASELINE=/path/to/older/build/cookie_cascade xvfb-run -a build/release/bench/window_frame_bench
//
// FRAME_BENCH_GAME overrides our program (default: the one of this build folder).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Smoke.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kWarmFrames = 60;
constexpr int kCountedFrames = 300;

fs::path Here() {
    std::error_code ec;
    return fs::canonical("/proc/self/exe", ec).parent_path();
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

fs::path Game() {
    std::string g = Env("FRAME_BENCH_GAME");
    return g.empty() ? Here().parent_path() / "cookie_cascade" : fs::path(g);
}

double Monotonic() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct RunFigures {
    std::map<std::string, double> probe;
    double peakRssMb = 0;
    double firstFrameMs = 0;
    double exitMs = 0;
    bool ok = false;
    std::string why;
};

struct Scenario {
    std::vector<std::string> args;
    int warm;
    bool returning;    // a player who has started the game before (no straight jump into level 1)
    std::string play;  // the probe plays this board (WINDOW_PROBE_PLAY)
    bool coldCache = false;  // an empty cache folder for each run (a first start)
    bool secondStart = false;  // the figure is a start on the cache an earlier run left
    Scenario(std::vector<std::string> a, int w = kWarmFrames, bool r = false, std::string p = {})
        : args(std::move(a)), warm(w), returning(r), play(std::move(p)) {}
};

fs::path BareWindow() { return Here() / "bare_window"; }

// Runs the game once with the probe and reads back what it counted; `cache` is its cache folder.
RunFigures RunGame(const fs::path& game, const Scenario& sc, const fs::path& cache) {
    const std::vector<std::string>& args = sc.args;
    const int warm = sc.warm;
    RunFigures out;
    fs::path probe = Here() / "libwindow_probe.so";
    if (!fs::exists(game)) {
        out.why = "no game program at " + game.string();
        return out;
    }
    if (!fs::exists(probe)) {
        out.why = "no probe at " + probe.string();
        return out;
    }
    fs::path figures = fs::temp_directory_path() / ("window_probe_" + std::to_string(getpid()) + ".txt");
    fs::remove(figures);
    // a user data folder of the run's own, so no earlier save changes what is shown
    fs::path data = fs::temp_directory_path() / ("window_bench_data_" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    if (sc.returning) std::ofstream(data / "prefs.json") << "{\"FIRST_TIME_OPEN\": 0}\n";

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        if (s.rfind("LD_PRELOAD=", 0) == 0 || s.rfind("WINDOW_PROBE_", 0) == 0 || s.rfind("GAME_DATA_DIR=", 0) == 0 ||
            s.rfind("XDG_CACHE_HOME=", 0) == 0)
            continue;
        env.push_back(s);
    }
    if (!sc.play.empty()) env.push_back("WINDOW_PROBE_PLAY=" + sc.play);
    env.push_back("LD_PRELOAD=" + probe.string());
    env.push_back("WINDOW_PROBE_OUT=" + figures.string());
    env.push_back("WINDOW_PROBE_WARM=" + std::to_string(warm));
    env.push_back("GAME_DATA_DIR=" + data.string());
    env.push_back("XDG_CACHE_HOME=" + cache.string());
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{game.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argStore) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // FRAME_BENCH_LOG=FILE: the runs' own output is added to FILE
    const std::string log = Env("FRAME_BENCH_LOG");
    const char* sink = log.empty() ? "/dev/null" : log.c_str();
    posix_spawn_file_actions_addopen(&fa, 1, sink, O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    double start = Monotonic();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, game.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        out.why = "cannot start " + game.string();
        return out;
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    double end = Monotonic();
    fs::remove_all(data);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        out.why = game.string() + " did not end cleanly";
        return out;
    }
    std::ifstream in(figures);
    std::string key, value;
    while (in >> key >> value) {
        char* e = nullptr;
        double v = std::strtod(value.c_str(), &e);
        if (e && *e == '\0') out.probe[key] = v;
    }
    fs::remove(figures);
    if (out.probe["frames"] < 1) {
        out.why = "the game drew no frame (no display?)";
        return out;
    }
    out.peakRssMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    out.firstFrameMs = (out.probe["first_present"] - start) * 1000;
    out.exitMs = (end - out.probe["last_frame"]) * 1000;
    out.ok = true;
    return out;
}

// Sums of several runs' figures under one prefix.
struct Tally {
    std::map<std::string, double> sum;
    int runs = 0;
    void Add(const RunFigures& r) {
        ++runs;
        sum["cpu_ms_per_frame"] += r.probe.at("cpu_ms_per_frame");
        sum["draws_per_frame"] += r.probe.at("draws_per_frame");
        sum["presents_per_frame"] += r.probe.at("presents_per_frame");
        sum["texture_changes_per_frame"] += r.probe.at("texture_changes_per_frame");
        sum["uploads_after_warm"] += r.probe.at("uploads_after_warm");
        sum["allocs_per_frame"] += r.probe.at("news_per_frame");
        sum["texture_mb_peak"] += r.probe.at("texture_bytes_peak") / (1024.0 * 1024.0);
        sum["peak_rss_mb"] += r.peakRssMb;
        sum["first_frame_ms"] += r.firstFrameMs;
        sum["exit_ms"] += r.exitMs;
        for (const char* k : {"texture_changes_per_shown_frame", "max_texture_changes", "moves", "busy_fraction", "exit_teardown_ms", "exit_destroy_renderer_ms", "exit_destroy_window_ms", "exit_quit_audio_ms",
                              "exit_sdl_quit_ms"})
            if (auto it = r.probe.find(k); it != r.probe.end()) sum[k] += it->second;
    }
    double Mean(const std::string& k) const { return runs ? sum.at(k) / runs : 0; }
    void Report(benchmark::State& state, const std::string& prefix) const {
        for (auto& [k, v] : sum) state.counters[prefix + k] = benchmark::Counter(v / runs);
    }
};

// A cache folder for runs of one program in one scenario: fresh (emptied) or kept from the last.
struct CacheFolder {
    fs::path path;
    explicit CacheFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("window_bench_cache_" + std::to_string(getpid()) + "_" + name)) {
        Empty();
    }
    ~CacheFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void Empty() {
        std::error_code ec;
        fs::remove_all(path, ec);
        fs::create_directories(path, ec);
    }
};

// One benchmark iteration runs ours and, when given, the baseline once each, in turns (and the
// bare window, when the start-up is compared with it).
void Measure(benchmark::State& state, const Scenario& sc, bool withBare = false) {
    if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    std::string baseline = Env("FRAME_BENCH_BASELINE");
    Tally before, after, bare;
    CacheFolder ourCache("ours"), baseCache("base"), bareCache("bare");
    const char* smoke = std::getenv("BENCH_SMOKE");
    if (!sc.coldCache && (sc.secondStart || !(smoke && *smoke))) {
        // the cache a run before this one left (a player's second start and later; CI's brief run
        // fills it only where the start is what is measured)
        RunFigures fill = RunGame(Game(), sc, ourCache.path);
        if (!fill.ok) {
            state.SkipWithError(fill.why.c_str());
            return;
        }
        if (!baseline.empty()) RunGame(baseline, sc, baseCache.path);
    }
    Scenario bareRun({"--frames", "3"}, 1);
    for (auto _ : state) {
        if (sc.coldCache) {
            ourCache.Empty();
            baseCache.Empty();
        }
        if (withBare) {
            RunFigures w = RunGame(BareWindow(), bareRun, bareCache.path);
            if (!w.ok) {
                state.SkipWithError(("bare window: " + w.why).c_str());
                return;
            }
            bare.sum["first_frame_ms"] += w.firstFrameMs;
            bare.sum["peak_rss_mb"] += w.peakRssMb;
            ++bare.runs;
        }
        if (!baseline.empty()) {
            RunFigures b = RunGame(baseline, sc, baseCache.path);
            if (!b.ok) {
                state.SkipWithError(("baseline: " + b.why).c_str());
                return;
            }
            before.Add(b);
        }
        RunFigures a = RunGame(Game(), sc, ourCache.path);
        if (!a.ok) {
            state.SkipWithError(a.why.c_str());
            return;
        }
        after.Add(a);
        state.SetIterationTime(a.probe.at("cpu_ms_per_frame") / 1000.0);
    }
    after.Report(state, "after_");
    if (before.runs) {
        before.Report(state, "before_");
        for (const char* k : {"cpu_ms_per_frame", "first_frame_ms", "peak_rss_mb"})
            if (before.Mean(k) > 0) state.counters[std::string("ratio_") + k] = after.Mean(k) / before.Mean(k);
    }
    if (bare.runs) {
        bare.Report(state, "bare_");
        if (bare.Mean("first_frame_ms") > 0) {
            state.counters["ratio_to_bare_first_frame"] = after.Mean("first_frame_ms") / bare.Mean("first_frame_ms");
            if (before.runs) state.counters["before_ratio_to_bare_first_frame"] = before.Mean("first_frame_ms") / bare.Mean("first_frame_ms");
        }
    }
}

// The largest shipped level (9 x 9 with jelly, chocolate and locks), idle on its board.
void BM_WindowLevel(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    Measure(state, Scenario({"--level", std::to_string(level), "--frames", std::to_string(kWarmFrames + kCountedFrames)}));
}
BENCHMARK(BM_WindowLevel)->Arg(33)->Iterations(FixedIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// The game as a new player starts it: its first scene, which goes straight into level 1, a few
// frames, then quit. Its CPU figure is over the frames after the first ten. Argument 0: a first
// start (nothing in the cache folder); 1: a second start (the cache the first start left). The
// bare window runs in the same turns: ratio_to_bare_first_frame is the start-up against it.
void BM_WindowStart(benchmark::State& state) {
    Scenario sc({"--frames", "40"}, 10);
    sc.coldCache = state.range(0) == 0;
    sc.secondStart = !sc.coldCache;
    Measure(state, sc, true);
}
BENCHMARK(BM_WindowStart)->Arg(0)->Arg(1)->Iterations(FixedIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// The start screen as a returning player sees it (its buttons, the breathing start text).
void BM_WindowStartScreen(benchmark::State& state) {
    Measure(state, Scenario({"--frames", std::to_string(kWarmFrames + kCountedFrames)}, kWarmFrames, true));
}
BENCHMARK(BM_WindowStartScreen)->Iterations(FixedIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// The world map (its worlds' cards, the bars, the chests).
void BM_WindowMap(benchmark::State& state) {
    Measure(state, Scenario({"--scene", "LevelSelect", "--frames", std::to_string(kWarmFrames + kCountedFrames)}, kWarmFrames, true));
}
BENCHMARK(BM_WindowMap)->Iterations(FixedIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

// A busy cascade: level 29 played by the probe. The cells' centres in the 540 x 960 window: the
// top-left one at (47, 257), 55.8 pixels apart.
void BM_WindowBusyCascade(benchmark::State& state) {
    Measure(state, Scenario({"--level", "29", "--frames", std::to_string(kWarmFrames + kCountedFrames)}, kWarmFrames, false,
                            "47,257,55.8,9,9"));
}
BENCHMARK(BM_WindowBusyCascade)->Iterations(FixedIterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
