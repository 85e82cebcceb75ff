#include "support/BotLevel.h"

#include "board/controller/Board.h"
#include "board/controller/BoardViews.h"
#include "board/controller/PlayLauncher.h"
#include "data/level/LevelLoader.h"
#include "foundation/scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/headless/HeadlessBackend.h"

#include <sys/wait.h>

#include <chrono>
#include <cstring>

namespace testsupport {
namespace {

// Stand-ins for any in-level screen the play scene does not hold (the real ones are used when it
// does): they answer what the board asks and record what it shows.
struct BotTop : UITopView {
    void UpdateScoreAmount(int) override {}
    void SetPercent(float) override {}
    void DecreaseMoves() override {}
    void IncreaseMoves(int) override {}
    void UpdateTime(int) override {}
    void ShowCoin() override {}
    engine::Vector3 GetCoinUIPosition() const override { return {6, 11, 0}; }
    void CollectCoin() override { ++coins; }
    int CoinCount() const override { return coins; }
    int coins = 0;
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
        // The list is emptied before Hint runs, so Hint starts with no tutorial cells left in it.
        if (LevelLoader::Instance) LevelLoader::Instance->helpPointsList.clear();
        if (Board::Instance) Board::Instance->Hint();
    }
    bool CheckMultiStep() override {
        LevelLoader* level = LevelLoader::Instance.get();
        return level && level->helpImage2 && !level->helpImage2->empty();
    }
    void setNextStep2() override { StartCoroutine(NextStep()); }
    // A booster tutorial's booster was chosen: its cell is next.
    void NextHelpStep() override { clickedMagic = true; }
    engine::Routine NextStep() {
        // After this wait the index and the cells change with no wait between them, so no frame
        // falls between the two changes.
        co_await engine::WaitForSeconds(0.5f);
        ++iStepIndex;
        if (LevelLoader* level = LevelLoader::Instance.get()) level->helpPointsList = level->helpPointsList2;
        co_await engine::WaitForSeconds(0.5f);
        Show();
    }
};

// A reference the scene already set is left alone. Only Stand has to be named in a call, since
// View is deduced from the reference.
template <class Stand, class View> void Fill(engine::Ref<View>& ref, engine::GameObject* holder) {
    if (!ref) ref = holder->AddComponent<Stand>();
}

} // namespace

BotLevelRun PlayShippedLevel(int level, uint32_t seed, float frame) {
    BotLevelRun out;
    std::string firstError;
    // Keeps the first error only. The lambda holds a reference to a local, so the sink has to be
    // removed before this function returns.
    const int sink = engine::Log::AddSink([&](engine::LogLevel l, const std::string& text) {
        if (l == engine::LogLevel::Error && firstError.empty()) firstError = text;
    });
    // Seeded before the engine exists, so draws made while the level opens repeat with the seed
    // too.
    engine::Random::InitState(seed);
    const auto wallStart = std::chrono::steady_clock::now();
    {
        engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
        DefineGameLayers();
        RegisterGameScenes(engine);
        Board* board = nullptr;
        if (OpenPlayLevel(level)) {
            // One frame runs before the board is looked up; a board still null after it counts as
            // a level that did not open.
            engine.Frame(frame);
            board = Board::Instance.get();
        }
        if (!board) {
            out.openError = firstError.empty() ? "the play scene has no board" : firstError;
        } else {
            out.opened = true;
            engine::GameObject* screens = engine::GameObject::Create("BotScreens");
            Fill<BotTop>(board->topUI, screens);
            Fill<BotTargets>(board->targetUI, screens);
            Fill<BotOutOfMove>(board->outofmoveUI, screens);
            Fill<BotWords>(board->tipWordUI, screens);
            Fill<BotHelp>(board->newbieHelpUI, screens);
            BotWin* win = nullptr;
            if (!board->winUI) board->winUI = win = screens->AddComponent<BotWin>();
            BoardBot bot(*board, [&engine, frame] { engine.Frame(frame); }, frame);
            out.run = bot.PlayLevel(seed);
            if (win) out.winShown = win->shown;
        }
    }
    // Read after the engine's block has closed, so the time includes tearing the engine down.
    out.wallMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart).count());
    engine::Log::RemoveSink(sink);
    return out;
}

std::string RunFailure(const BotLevelRun& r) {
    // Has to come first: a run that never started still holds the default end, Watchdog, and would
    // be reported as a stopped bot.
    if (!r.opened) return r.openError.empty() ? "the level did not open" : r.openError;
    if (r.run.end == BotRun::End::Watchdog) return r.run.failure.empty() ? "the watchdog stopped the bot" : r.run.failure;
    return {};
}

std::string WorkerLine(int level, int status, const std::string& output, bool& failed) {
    const std::string head = "level " + std::to_string(level) + ": ";
    // The worker writes its whole line at its end, so a line that does not name its level is one
    // cut short.
    const bool whole = output.rfind(head, 0) == 0;
    // Both conditions matter: exit code 0 with a cut line still falls through to the crash text.
    // The colon in the head keeps level 7 from accepting a line that starts with "level 71: ".
    if (WIFEXITED(status) && whole) {
        switch (WEXITSTATUS(status)) {
        case kWorkerPlayed: failed = false; return output;
        case kWorkerFailed:
        case kWorkerNotLoaded: failed = true; return output;
        default: break;
        }
    }
    failed = true;
    std::string crash = head + "CRASH (";
    if (WIFSIGNALED(status)) crash += "signal " + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status));
    else if (WIFEXITED(status)) crash += "exit status " + std::to_string(WEXITSTATUS(status));
    else crash += "wait status " + std::to_string(status);
    crash += ")";
    if (!output.empty()) crash += ", after writing: " + output;
    return crash;
}

int LargestShippedLevel() {
    // Worked out on the first call and kept, so later calls load no levels.
    static const int largest = [] {
        LevelLoader loader;
        int best = 0, bestCells = -1, bestMoves = -1;
        for (int n = 1; n <= 33; ++n) {
            // A level that does not load is passed over; if none loads, the result is 0.
            if (!loader.LoadLevel(n, false)) continue;
            int cells = 0;
            for (ItemType t : loader.itemLayerData) cells += t != ItemType::None;
            // Both comparisons are strict, so a full tie keeps the lower number. With 60 cells
            // each, a level 9 with 25 moves replaces a level 4 with 20, and a level 12 with 25
            // changes nothing.
            if (cells > bestCells || (cells == bestCells && loader.moves > bestMoves)) {
                best = n;
                bestCells = cells;
                bestMoves = loader.moves;
            }
        }
        return best;
    }();
    return largest;
}

} // namespace testsupport
