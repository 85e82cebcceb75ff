// Developer tool: a headless player that plays levels to their end through the board's input path.
//   botplay --level 7            botplay --all --seed 3            botplay --resources DIR --all
// Each level opens the play scene on a headless engine and is played by the bot (hint moves, else
// any legal swap) at a fixed 30 frames a second of game time, as fast as it computes. One line per
// level: level, win or loss, moves used, score, stars, game seconds, wall milliseconds. A turn that
// does not settle within its bound of game time fails the run with the board's flags and counters.
// Levels run in worker processes (--jobs, default up to 4), so a crash or a hang of one is reported
// for that level and the others go on. Exits non-zero on a crash, a hang or a watchdog failure.
#include "support/BoardBot.h"

#include "board/controller/Board.h"
#include "board/controller/BoardViews.h"
#include "board/controller/PlayLauncher.h"
#include "data/level/ConfigReader.h"
#include "data/level/LevelLoader.h"
#include "foundation/scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Wall seconds after which a level's worker counts as hung.
constexpr int kHangSeconds = 300;

// Stand-ins for the in-level screens the play scene does not have yet: they answer what the board
// asks and record what it shows.
struct BotTop : UITopView {
    void UpdateScoreAmount(int) override {}
    void SetPercent(float) override {}
    void DecreaseMoves() override {}
    void IncreaseMoves(int) override {}
    void UpdateTime(int) override {}
    void ShowCoin() override {}
    engine::Vector3 GetCoinUIPosition() const override { return {6, 11, 0}; }
    void CollectCoin() override {}
};
struct BotTargets : UITargetView {
    void Init() override {}
    void UpdateTargetAmount() override {}
    void UpdateTargetAmount(const GameTarget&) override {}
    engine::Vector3 GetTargetItemPosition(const GameTarget&) const override { return {0, 11, 0}; }
};
struct BotWin : UIWinView {
    int shown = 0;
    void Show() override { ++shown; }
};
struct BotOutOfMove : UIOutOfMoveView {
    void Show() override {}
    void ShowNoMoreTime() override {}
};
struct BotWords : UITipWordView {
    void Show(const std::string&, float) override {}
};
// The tutorial overlay's steps: a second step takes the level's second cells a second later.
struct BotHelp : UINewbieHelpView {
    void Show() override {}
    void Close(bool) override {
        if (LevelLoader::Instance) LevelLoader::Instance->helpPointsList.clear();
        if (Board::Instance) Board::Instance->Hint();
    }
    bool CheckMultiStep() override { return LevelLoader::Instance && LevelLoader::Instance->helpImage2 && !LevelLoader::Instance->helpImage2->empty(); }
    void setNextStep2() override { StartCoroutine(NextStep()); }
    engine::Routine NextStep() {
        co_await engine::WaitForSeconds(0.5f);
        ++iStepIndex;
        if (LevelLoader* level = LevelLoader::Instance.get()) level->helpPointsList = level->helpPointsList2;
        co_await engine::WaitForSeconds(0.5f);
        Show();
    }
};

template <class View, class Stand> void Fill(engine::Ref<View>& ref, engine::GameObject* holder) {
    if (!ref) ref = holder->AddComponent<Stand>();
}

struct Outcome {
    int code = 0;  // 0 done, 1 watchdog, 2 the level could not be opened
    std::string line;
};

// Plays one level in this process.
Outcome PlayOne(int level, uint32_t seed) {
    Outcome o;
    std::string lastError;
    int sink = engine::Log::AddSink([&](engine::LogLevel l, const std::string& text) {
        if (l == engine::LogLevel::Error && lastError.empty()) lastError = text;
    });
    engine::Log::SetConsole(false);
    engine::Random::InitState(seed);
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    DefineGameLayers();
    RegisterGameScenes(engine);
    const auto wallStart = std::chrono::steady_clock::now();
    if (!OpenPlayLevel(level)) {
        o.code = 2;
        o.line = "level " + std::to_string(level) + ": not loaded: " + lastError;
        engine::Log::RemoveSink(sink);
        return o;
    }
    engine.Frame(kFrame);
    Board* board = Board::Instance.get();
    if (!board) {
        o.code = 2;
        o.line = "level " + std::to_string(level) + ": no board in the play scene";
        engine::Log::RemoveSink(sink);
        return o;
    }
    engine::GameObject* screens = engine::GameObject::Create("BotScreens");
    Fill<UITopView, BotTop>(board->topUI, screens);
    Fill<UITargetView, BotTargets>(board->targetUI, screens);
    Fill<UIOutOfMoveView, BotOutOfMove>(board->outofmoveUI, screens);
    Fill<UITipWordView, BotWords>(board->tipWordUI, screens);
    Fill<UINewbieHelpView, BotHelp>(board->newbieHelpUI, screens);
    BotWin* win = nullptr;
    if (!board->winUI) board->winUI = win = screens->AddComponent<BotWin>();

    testsupport::BoardBot bot(*board, [&engine] { engine.Frame(kFrame); }, kFrame);
    testsupport::BotRun run = bot.PlayLevel(seed);
    const long wallMs =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart).count());
    std::ostringstream line;
    line << "level " << level << ": ";
    if (run.end == testsupport::BotRun::End::Watchdog) {
        o.code = 1;
        line << "WATCHDOG after " << run.swaps << " moves, game " << static_cast<int>(run.gameSeconds) << " s: " << run.failure;
    } else {
        line << (run.end == testsupport::BotRun::End::Win ? "win" : "loss") << ", moves " << run.movesUsed << ", score "
             << run.score << ", stars " << run.stars;
        char secs[32];
        std::snprintf(secs, sizeof secs, "%.1f", run.gameSeconds);
        line << ", game " << secs << " s, wall " << wallMs << " ms";
        if (win && run.end == testsupport::BotRun::End::Win && win->shown != 1) {
            o.code = 1;
            line << " (the win panel opened " << win->shown << " times)";
        }
    }
    for (const std::string& note : run.notes) line << " (" << note << ")";
    o.line = line.str();
    engine::Log::RemoveSink(sink);
    return o;
}

struct Worker {
    int level;
    pid_t pid;
    int fd;
    std::string out;
    std::chrono::steady_clock::time_point started;
};

std::string Describe(int status) {
    if (WIFSIGNALED(status)) return std::string("CRASH (signal ") + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status)) + ")";
    return "CRASH (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

int Usage() {
    std::cerr << "usage: botplay [--resources DIR] [--seed S] [--jobs N] (--all | --level N...)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> levels;
    bool all = false;
    uint32_t seed = 1;
    int jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        int n = 0;
        auto number = [&](int& out) { return i + 1 < argc && ConfigReader::TryParseWholeNumber(argv[++i], out); };
        if (a == "--all") all = true;
        else if (a == "--resources" && i + 1 < argc) engine::Resources::AddSearchFolder(argv[++i]);
        else if (a == "--level" && number(n) && n > 0) levels.push_back(n);
        else if (a == "--seed" && number(n) && n >= 0) seed = static_cast<uint32_t>(n);
        else if (a == "--jobs" && number(n) && n > 0) jobs = n;
        else return Usage();
    }
    if (all)
        for (int n : ConfigReader::LevelNumbers()) levels.push_back(n);
    if (levels.empty()) return Usage();

    // Analytics events and saves go to a scratch folder, not the player's.
    fs::path scratch = fs::temp_directory_path() / ("botplay-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    engine::Paths::SetUserDataFolder(scratch);
    std::fflush(stdout);

    std::map<int, std::string> lines;
    std::vector<Worker> running;
    size_t next = 0, printed = 0;
    bool failed = false;
    auto printReady = [&] {
        while (printed < levels.size() && lines.count(static_cast<int>(printed))) {
            std::cout << lines[static_cast<int>(printed)] << "\n" << std::flush;
            ++printed;
        }
    };
    std::map<pid_t, size_t> indexOf;
    while (printed < levels.size()) {
        while (static_cast<int>(running.size()) < jobs && next < levels.size()) {
            int pipefd[2];
            if (pipe(pipefd) != 0) {
                std::perror("pipe");
                return 3;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(pipefd[0]);
                const Outcome o = PlayOne(levels[next], seed);
                const std::string text = o.line;
                if (write(pipefd[1], text.data(), text.size()) < 0) _exit(4);
                close(pipefd[1]);
                std::fflush(nullptr);
                _exit(o.code);
            }
            close(pipefd[1]);
            indexOf[pid] = next;
            running.push_back({levels[next], pid, pipefd[0], {}, std::chrono::steady_clock::now()});
            ++next;
        }
        std::vector<pollfd> fds;
        for (auto& w : running) fds.push_back({w.fd, POLLIN, 0});
        poll(fds.data(), fds.size(), 200);
        for (size_t k = 0; k < running.size();) {
            Worker& w = running[k];
            char buf[4096];
            bool closed = false;
            if (fds.size() > k && (fds[k].revents & (POLLIN | POLLHUP))) {
                const ssize_t got = read(w.fd, buf, sizeof buf);
                if (got > 0) w.out.append(buf, static_cast<size_t>(got));
                else closed = true;
            }
            const bool late = std::chrono::steady_clock::now() - w.started > std::chrono::seconds(kHangSeconds);
            if (late && !closed) {
                kill(w.pid, SIGKILL);
                closed = true;
                w.out = "level " + std::to_string(w.level) + ": HANG (still running after " + std::to_string(kHangSeconds) + " s)";
            }
            if (!closed) {
                ++k;
                continue;
            }
            int status = 0;
            waitpid(w.pid, &status, 0);
            close(w.fd);
            const size_t at = indexOf[w.pid];
            const bool clean = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2) && !w.out.empty();
            if (late) failed = true;
            else if (!clean) {
                failed = true;
                if (!(WIFEXITED(status) && WEXITSTATUS(status) == 1)) w.out = "level " + std::to_string(w.level) + ": " + Describe(status);
            }
            lines[static_cast<int>(at)] = w.out;
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
            fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(k));
        }
        printReady();
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return failed ? 1 : 0;
}
